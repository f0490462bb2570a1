// The demo's credits script: name cards, lists with headings, the credits clip and two sounds from the
// "credits" bank, crediting what the forge itself makes. Card positions are worked out here with the
// credits' own measuring rules, so that every card stands centred.
#include "content.h"

#include <algorithm>
#include <string>

namespace zvforge {

namespace {

// Widths of the credits faces: the big font's letters are 20 wide in the demo program's table.
int big_width(const std::string& s) {
    int w = 0;
    for (char ch : s) {
        const char c = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        w += c == 'I' ? 16 : (c >= 'A' && c <= 'Z') ? 20 : (c >= '0' && c <= '9') ? 24 : 12;
    }
    return w;
}

int small_width(const std::string& s) {
    int w = 0;
    for (char ch : s) {
        const char c = char(ch >= 'a' && ch <= 'z' ? ch - 32 : ch);
        w += c == 'I' ? 7 : (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? 16 : 8;
    }
    return w;
}

std::string card(const std::string& small, const std::string& big) {
    const int w = std::max(big_width(big), small_width(small));
    return small + ";" + big + ";" + std::to_string(-w / 2) + ";10\n";
}

} // namespace

std::string credits_script() {
    std::string s = "# The demo's credits, written by zvforge.\n";
    s += card("The demo data of", "ZARVOK VEKTRA");
    s += "Sound\n1\n";
    s += card("Fighters built by", "THE FORGE");
    s += "List\n";
    s += ">FIGHTERS\n";
    for (const char* l : {"sixteen body parts each", "real animations", "complete movesets"})
        s += l + std::string("\n");
    s += ">ARENAS\n";
    for (const char* l : {"floors palettes and backgrounds", "nine planets"}) s += l + std::string("\n");
    s += ">SOUND AND MUSIC\n";
    for (const char* l : {"synthesised samples", "speech", "music for every arena"})
        s += l + std::string("\n");
    s += "Fmv\ncredits\n";
    s += card("Clips painted by", "THE FORGE");
    s += "Sound\n4\n";
    s += card("Thank you for", "PLAYING");
    return s;
}

void forge_credits(DataSet& ds) {
    const std::string s = credits_script();
    ds.add("revur/credits.txt", Bytes(s.begin(), s.end()), VEKTRA);
}

} // namespace zvforge
