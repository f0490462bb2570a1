// The strat assembler of the forge, and the demo REVUR.EXE it helps to build.
#include "content.h"
#include "dataset.h"
#include "exe_asm.h"
#include "exe_image.h"
#include "exe_types.h"
#include "fe3d/fe_vm.h"

#include <gtest/gtest.h>
#include <memory>

using namespace zvforge;

// Assembles a mix of operand shapes at 0x1000 and compares labels and bytes with a listing worked
// out by hand. Jump and trigger targets are stored as signed 16-bit distances from the first byte
// of their own instruction: jlt sits at 0x1007, so start is 0x1000 - 0x1007 = -7, stored as F9 FF.
TEST(Fe3dAsm, EncodesOperandsAndResolvesRelativeAddresses) {
    StratAsm a = strat_assemble(R"(
.strat 4
start:  set X, 5            ; field, immediate
        add G[3], RY        ; global, field
        jlt F[200], -2, start
back:   trig 15, back, 45
        trigc 0, start
        .dw back-start, 0xFFFF
        .dd start
        .text "hi"
        sound2 7
)",
                                0x1000);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_EQ(a.strats.at(4), 0x1000u);
    // The set takes 4 bytes, the add 3 and the jlt 6, so back lands 13 bytes after start.
    EXPECT_EQ(a.labels.at("back"), 0x100Du);
    // The trig targets its own address, hence distance 0, while trigc at 0x1012 reaches start with
    // -18, or EE FF. By contrast .dd keeps the absolute address 0x1000, low byte first.
    const Bytes want = {9,   60,   5,    0,                // set X, 5
                        17,  3,    52,                     // add G[3], RY
                        77,  200,  0xFE, 0xFF, 0xF9, 0xFF, // jlt back to 0x1000 from 0x1007
                        36,  15,   0,    0,    45,         // trig 15 with its key
                        35,  0,    0xEE, 0xFF,             // trigc 0 (free): 4 bytes
                        13,  0,    0xFF, 0xFF,             // .dw
                        0,   0x10, 0,    0,                // .dd
                        'h', 'i',  0,                      // .text
                        230, 7,    0,    0,    0};         // sound2
    EXPECT_EQ(a.code, want);
}

// The opcode depends on the kinds of the operands: with an immediate, set is 9 for a field but 12
// for a global. A name from .equ must therefore count as the operand it stands for when the opcode
// is picked.
TEST(Fe3dAsm, NamedOperandsAndLabelDifferencesAsImmediates) {
    StratAsm a = strat_assemble(R"(
.equ SEL, F[100]
.equ MENU, G[70]
.equ ITEMS, 7
pool:   .text "AB"
str:    .text "C"
start:  set SEL, ITEMS        ; the names stand for F[100] and 7
        set MENU, str-pool    ; a label difference as an immediate
        jeq SEL, MENU, start
)",
                                0x2000);
    ASSERT_TRUE(a.ok) << a.error;
    // The text "AB" ends in a NUL, so str - pool is 0x2003 - 0x2000 = 3. The jeq at 0x200D goes
    // back to 0x2005, a distance of -8 or F8 FF.
    const Bytes want = {'A', 'B', 0,  'C',  0,     // the texts
                        9,   100, 7,  0,           // set F[100], 7
                        12,  70,  3,  0,           // set G[70], 3
                        142, 100, 70, 0xF8, 0xFF}; // jeq F[100], G[70] back to start
    EXPECT_EQ(a.code, want);
}

TEST(Fe3dAsm, ReportsMistakesWithTheirLine) {
    // Lines count from 1, and a double definition is reported at the second one. Labels and .equ
    // names share one set of names. An .equ has to come before its use, whereas a label may be
    // defined further down.
    struct Case {
        const char* src;
        const char* error;
    } cases[] = {
        {"frob X", "line 1: unknown mnemonic: frob"},
        {"\nset 5, X", "line 2: operands do not fit set"},
        {"jmp nowhere", "line 1: unknown label: nowhere"},
        {"a: halt\na: halt", "line 2: label defined twice: a"},
        {"set X, 40000", "line 1: immediate out of range"},
        {"trig 15, a\na: halt", "line 1: operands do not fit trig"},
        {"trigc 3, a\na: halt", "line 1: operands do not fit trigc"},
        {"face 300", "line 1: byte operand out of range"},
        {"sys 215", "line 1: sys wants one of 216, 221, 222, 232, 237"},
        {"set F[300], 1", "line 1: field offset out of range: F[300]"},
        {".equ A, 1\n.equ A, 2", "line 2: name defined twice: A"},
        {"A: halt\n.equ A, 2", "line 2: name defined twice: A"},
        {".equ A", "line 1: .equ wants a name and a value"},
        {"set X, A\n.equ A, 2", "line 1: operands do not fit set"},
        {"set X, a-zz\na: halt", "line 1: unknown label in a-zz"},
    };
    for (const Case& c : cases) {
        StratAsm a = strat_assemble(c.src, 0x1000);
        EXPECT_FALSE(a.ok) << c.src;
        EXPECT_EQ(a.error, c.error) << c.src;
    }
    // The 40000 filler bytes push end beyond 32767, the largest distance a signed 16-bit field can
    // hold. The error belongs to the jump's line, not to the label's.
    std::string far = "jmp end\n.db";
    for (int k = 0; k < 40000; ++k) far += k ? ",0" : " 0";
    far += "\nend: halt\n";
    EXPECT_EQ(strat_assemble(far, 0).error, "line 1: jump too far");
}

TEST(Fe3dAsm, DataImageRefusesOverlappingTables) {
    ExeImage img;
    // This block covers 0x49F100 to 0x49F107, so the next one, starting at 0x49F104, collides with
    // its last four bytes.
    img.put(0x49F100, Bytes(8, 1));
    img.put(0x49F104, Bytes(8, 2));
    EXPECT_NE(img.error, "");
    std::string err;
    // An assembler error is handed on through err, and the image comes back without bytes. The
    // trailing comma leaves an empty second operand, which is why the message ends after the
    // colon.
    ExeImage bad = fe_data_image("set X,", &err);
    EXPECT_EQ(err, "line 1: cannot read operand: ");
    EXPECT_TRUE(bad.bytes.empty());
}

// Takes the demo scripts the whole way: assembled into a data image, wrapped as a PE file, loaded,
// resolved and run for 100 ticks.
TEST(Fe3dAsm, TheDemoProgramRunsWithoutErrors) {
    std::string err;
    ExeImage img = fe_data_image(fe_demo_strats(), &err);
    ASSERT_EQ(err, "");
    Bytes pe = pe_file(img, EXE_BSS);
    auto fe = std::make_unique<zv::FeAssets>();
    ASSERT_EQ(zv::exe_data_load_image(&fe->exe, pe.data(), pe.size()), 1);
    const char* msg = nullptr;
    ASSERT_EQ(zv::fe_assets_resolve_exe(fe.get(), &msg), 1);
    auto vm = std::make_unique<zv::FeVm>();
    zv::fe_vm_clear(vm.get(), fe.get());
    // Strat 0 is started by hand at the origin, at scale 256 (which is 1.0), with 255 for no model
    // and -1 for no parent.
    int root = zv::spawn(vm.get(), 0, 0, 0, 0, 0, 0, 256, 255, 0, -1);
    for (int k = 0; k < 100; ++k) zv::fe_vm_tick(vm.get());
    EXPECT_EQ(vm->errors, 0);
    EXPECT_EQ(vm->focus, root);
    // The title stands: the director, its screen, texts and their character tiles, one of them showing a
    // letter of the logo.
    int texts = 0, letters = 0;
    for (const zv::FeActor& a : vm->a) {
        texts += a.live && a.strat == 2;
        // Lit glyph models are numbered in character order from GLYPH_FIRST, so this sum is the
        // model of a lit Z.
        letters += a.live && a.strat == 1 && a.model == zvforge::FT_GLYPH_LIT + 'Z' - zvforge::GLYPH_FIRST;
    }
    EXPECT_GT(texts, 7);
    EXPECT_EQ(letters, 1);
}
