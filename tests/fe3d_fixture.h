// A front-end machine over a forged data section: strats are written in the assembler, placed in a
// REVUR.EXE data image with every fixed table, read back through the PE loader and run.
#pragma once

#include "exe_asm.h"
#include "exe_image.h"
#include "fe3d/fe_vm.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace zvtest {

struct FeMachine {
    std::unique_ptr<zv::FeAssets> fe = std::make_unique<zv::FeAssets>();
    std::unique_ptr<zv::FeVm> vm = std::make_unique<zv::FeVm>();
    zvforge::StratAsm code;

    // Assembles the source (with .strat entries) into a data image and loads it. False on any failure.
    bool load(const std::string& src) {
        std::string err;
        zvforge::ExeImage img = zvforge::fe_data_image(src, &err);
        EXPECT_EQ(err, "");
        code = zvforge::strat_assemble(src + "\nfe_halt_stub: halt\n", zvforge::EXE_CODE_VA);
        if (!err.empty() || !code.ok) return false;
        zvforge::Bytes pe = zvforge::pe_file(img, zvforge::EXE_BSS);
        const char* msg = nullptr;
        if (!zv::exe_data_load_image(&fe->exe, pe.data(), pe.size()) ||
            !zv::fe_assets_resolve_exe(fe.get(), &msg))
            return false;
        zv::fe_vm_clear(vm.get(), fe.get());
        return true;
    }

    // Starts the machine as the host does, from the loaded image (fe_vm_init).
    int init() { return zv::fe_vm_init(vm.get(), fe.get()); }
    // A byte of the loaded data section, by virtual address: the image can be changed before init.
    uint8_t& exe_byte(uint32_t va) { return fe->exe.data[va - fe->exe.base]; }
    uint32_t label(const std::string& name) const { return code.labels.at(name); }
    // Starts an actor running strat s, without parent, at the origin, as a model of type 0.
    int start(int s, int model = 0) { return zv::spawn(vm.get(), 0, 0, 0, 0, 0, 0, 256, model, s, -1); }
    void tick(int n = 1) {
        for (int k = 0; k < n; ++k) zv::fe_vm_tick(vm.get());
    }
    zv::FeActor& actor(int i) { return vm->a[i]; }
    int32_t field(int i, int off) const { return zv::fget(&vm->a[i], off); }
    void set_field(int i, int off, int32_t v) { zv::fset(&vm->a[i], off, v); }
};

inline constexpr int32_t whole(int v) {
    return int32_t(uint32_t(v) << 16);
}

} // namespace zvtest
