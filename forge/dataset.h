// The demo data set under construction: named files for the Vektra archive and for the DOS folder,
// written out as REVUR.PAC and as a DOS installation's loose REVUR/ folder.
#pragma once

#include "byte_writer.h"

#include <map>
#include <string>

namespace zvforge {

enum Edition : unsigned { VEKTRA = 1, DOS = 2, BOTH = 3 };

class DataSet {
  public:
    // name is the archive name ("revur/fighters/f1.cmp"); later additions of a name replace earlier ones.
    void add(const std::string& name, Bytes bytes, Edition where = BOTH);
    // Files beside the archive (music, video, REVUR.EXE): path relative to the edition's root folder.
    void add_loose(const std::string& path, Bytes bytes, Edition where);

    // Writes root/vektra/REVUR.PAC (+ loose files) and root/dos/ (REVUR/ + loose files), replacing a previous
    // run's files only once all are written (see output.h). False on any failure, with the reason in `why`;
    // root then holds what it held before.
    bool write(const std::string& root, std::string* why = nullptr) const;

    const std::map<std::string, Bytes>& archive(Edition e) const { return e == DOS ? dos_ : vektra_; }
    const std::map<std::string, Bytes>& loose(Edition e) const {
        return e == DOS ? dos_loose_ : vektra_loose_;
    }

  private:
    std::map<std::string, Bytes> vektra_, dos_;
    std::map<std::string, Bytes> vektra_loose_, dos_loose_;
};

Bytes pac_image(const std::map<std::string, Bytes>& files);
bool write_file(const std::string& path, const Bytes& bytes);

} // namespace zvforge
