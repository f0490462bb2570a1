// The strat assembler: two passes, the first sizing every line and placing the labels, the second
// emitting bytes with relative addresses resolved.
#include "exe_asm.h"

#include <cctype>
#include <cstdlib>
#include <vector>

namespace zvforge {

namespace {

// Operand kinds of an instruction form: f field, g global, i 16-bit immediate, r relative address,
// b byte, t NUL-terminated text, 0 an implicit zero byte (no operand written).
struct Form {
    // Rows that share a mnemonic are told apart by their operand kinds alone, so "set" with two
    // fields is opcode 8 and with a field and a number opcode 9. The letters also give the order
    // in which operands are encoded.
    const char* mn;
    int op;
    const char* kinds;
};

// clang-format off
constexpr Form FORMS[] = {
    {"halt", 0, ""}, {"yield", 1, "r"}, {"jmp", 56, "r"}, {"call", 27, "r"}, {"ret", 28, ""},
    {"idle", 113, ""}, {"push", 21, "f"}, {"push", 22, "i"}, {"pop", 23, "f"}, {"loop", 24, "f"},
    {"loop", 25, "i"}, {"loopend", 26, ""}, {"loopnext", 57, ""}, {"wait", 49, "f"}, {"wait", 50, "i"},
    {"rjmp", 51, "rf"}, {"rjmp", 52, "ri"}, {"rcall", 124, "rf"}, {"rcall", 125, "ri"},
    {"djmp", 128, "r"}, {"dcall", 129, "r"}, {"tab", 206, "rff"}, {"stab", 207, "ifff"},
    {"tjmp", 208, "irf"},
    {"jeq", 68, "ffr"}, {"jeq", 69, "fir"}, {"jeq", 142, "fgr"}, {"jeq", 143, "gfr"}, {"jeq", 144, "ggr"},
    {"jeq", 145, "gir"},
    {"jne", 70, "ffr"}, {"jne", 71, "fir"}, {"jne", 146, "fgr"}, {"jne", 147, "gfr"}, {"jne", 148, "ggr"},
    {"jne", 149, "gir"},
    {"jgt", 74, "ffr"}, {"jgt", 75, "fir"}, {"jgt", 134, "fgr"}, {"jgt", 135, "gfr"}, {"jgt", 136, "ggr"},
    {"jgt", 137, "gir"},
    {"jlt", 76, "ffr"}, {"jlt", 77, "fir"}, {"jlt", 138, "fgr"}, {"jlt", 139, "gfr"}, {"jlt", 140, "ggr"},
    {"jlt", 141, "gir"},
    {"jin", 72, "fiir"}, {"jout", 73, "fiir"}, {"jall", 170, "ir"}, {"jnone", 171, "ir"},
    {"jnochild", 180, "fr"}, {"jnochild", 181, "br"}, {"jnotarget", 185, "r"}, {"jhit", 202, "r"},
    {"jnear", 89, "fr"}, {"jnear", 90, "ir"},
    {"set", 8, "ff"}, {"set", 9, "fi"}, {"set", 10, "fg"}, {"set", 11, "gf"}, {"set", 12, "gi"}, {"set", 13, "gg"},
    {"add", 14, "ff"}, {"add", 15, "fi"}, {"add", 16, "fg"}, {"add", 17, "gf"}, {"add", 18, "gi"}, {"add", 19, "gg"},
    {"sub", 115, "ff"}, {"sub", 116, "fi"}, {"sub", 117, "fg"}, {"sub", 118, "gf"}, {"sub", 119, "gi"},
    {"sub", 120, "gg"},
    {"mul", 91, "ff"}, {"mul", 92, "fi"}, {"mul", 93, "fg"}, {"mul", 94, "gf"}, {"mul", 95, "gi"}, {"mul", 96, "gg"},
    {"div", 62, "ff"}, {"div", 63, "fi"}, {"div", 64, "fg"}, {"div", 65, "gf"}, {"div", 66, "gi"}, {"div", 67, "gg"},
    {"neg", 60, "f"}, {"neg", 61, "g"}, {"clr", 225, "f"}, {"setm1", 226, "f"}, {"rand", 40, "fi"},
    {"appr", 78, "ff"}, {"appr", 79, "fi"}, {"apprw", 80, "ff"}, {"apprw", 81, "fi"},
    {"unpack", 210, "fffff"}, {"pack", 211, "fffff"}, {"optset", 212, "ff"}, {"optget", 214, "ff"},
    {"xg", 153, "f"}, {"yg", 154, "f"}, {"zg", 155, "f"}, {"rxg", 156, "f"}, {"ryg", 157, "f"}, {"rzg", 158, "f"},
    {"keyfree", 235, "ff"},
    {"addrx", 2, "f"}, {"addrx", 3, "i"}, {"addry", 4, "f"}, {"addry", 5, "i"}, {"addrz", 6, "f"},
    {"addrz", 7, "i"}, {"addx", 43, "f"}, {"addx", 44, "i"}, {"addy", 45, "f"}, {"addy", 46, "i"},
    {"addz", 47, "f"}, {"addz", 48, "i"},
    {"setx", 101, "f"}, {"setx", 102, "i"}, {"sety", 103, "f"}, {"sety", 104, "i"}, {"setz", 105, "f"},
    {"setz", 106, "i"}, {"setrx", 107, "f"}, {"setrx", 108, "i"}, {"setry", 109, "f"}, {"setry", 110, "i"},
    {"setrz", 111, "f"}, {"setrz", 112, "i"},
    {"scale", 132, "fff"}, {"scale", 133, "iii"}, {"speed", 29, "f"}, {"speed", 30, "i"},
    {"accel", 31, "ff"}, {"accel", 32, "ii"}, {"setflag", 33, "i"}, {"clrflag", 34, "i"},
    {"orbity", 85, "f"}, {"orbity", 86, "i"}, {"orbitx", 174, "f"}, {"orbitx", 175, "i"},
    {"orbitz", 176, "f"}, {"orbitz", 177, "i"}, {"wobble", 84, "f"}, {"wobble", 126, "b"},
    {"moveto", 82, "iiii"}, {"moveto", 114, "ffff"},
    {"face", 53, "b"}, {"faceyaw", 54, "b"}, {"facewait", 58, "b"}, {"faceyawwait", 87, "b"},
    {"facepitch", 192, "b"}, {"tface", 165, "b"}, {"tfaceyaw", 166, "b"}, {"tfacewait", 167, "b"},
    {"tfaceyawwait", 168, "b"}, {"tfacepitch", 196, "b"},
    {"joff", 182, "fr"}, {"joff", 183, "br"}, {"joffyaw", 187, "fr"}, {"joffyaw", 188, "br"},
    {"joffpitch", 194, "fr"}, {"joffpitch", 195, "br"},
    {"spawn", 37, "iiiiiiiibbb"}, {"child", 38, "iiiiiiiibbbb"}, {"spawnf", 99, "fffffffffbb"},
    {"childf", 100, "fffffffffbbf"}, {"emit", 55, "00ibb"},
    {"die", 39, ""}, {"focus", 41, ""}, {"detach", 162, ""}, {"detachid", 160, "f"}, {"detachid", 161, "b"},
    {"detachall", 169, ""}, {"hide", 97, ""}, {"show", 98, ""}, {"model", 152, "f"}, {"model", 191, "b"},
    {"tohit", 184, ""}, {"tolast", 209, ""}, {"seek", 186, ""},
    {"with", 121, "f"}, {"with", 159, "b"}, {"withlast", 123, ""}, {"withhit", 163, ""},
    {"withtarget", 164, ""}, {"endwith", 122, ""},
    {"trigc", 35, "br"}, {"trigc", 35, "bri"}, {"trig", 36, "br"}, {"trig", 36, "brb"},
    {"retrig", 178, "br"}, {"retrig", 178, "brb"}, {"retrigc", 179, "br"}, {"retrigc", 179, "bri"},
    {"sound", 88, "i"}, {"sound", 213, "f"}, {"sound2", 230, "i00"}, {"layer", 151, "fff"},
    {"fight", 215, "ffffff"}, {"savecfg", 217, ""}, {"gtocfg", 218, ""}, {"cfgtog", 219, ""},
    {"defaults", 220, ""}, {"svol", 223, ""}, {"mvol", 224, ""}, {"musicon", 233, ""}, {"musicoff", 234, ""},
    {"setspeed", 236, ""}, {"getkey", 228, "ff"}, {"keyname", 229, "ff"},
    {"trace", 20, "ft"}, {"trace2", 59, "ft"}, {"note", 127, "t"}, {"note4", 205, "t0000"},
    {"nop", 42, ""}, {"nop2", 150, "0"}, {"nop3", 83, "00"}, {"nop4", 189, "000"}, {"nop7", 190, "000000"},
};
// clang-format on

// Host calls without an effect of their own: "sys N" emits opcode N.
constexpr int SYS_CODES[] = {216, 221, 222, 232, 237};

// Offsets are encoded as a single byte, so an entry added here has to stay within 0 to 255;
// parse_operand checks the range only for the F[n] spelling.
struct NamedField {
    const char* name;
    int off;
};
// clang-format off
constexpr NamedField FIELDS[] = {
    {"VX", 16}, {"VY", 20}, {"VZ", 24}, {"ACC", 28}, {"SPD", 32}, {"TSPD", 36}, {"ID", 40}, {"SER", 44},
    {"RX", 48}, {"RY", 52}, {"RZ", 56}, {"X", 60}, {"Y", 64}, {"Z", 68}, {"SX", 72}, {"SY", 76}, {"SZ", 80},
    {"CMASK", 84}, {"COL", 88}, {"ZOFS", 92}, {"WOB", 152}, {"TYPE", 212}, {"TICK", 216}, {"FLAGS", 220},
    {"ARG", 224}, {"WORLD", 228},
};
// clang-format on

enum Kind { K_FIELD, K_GLOBAL, K_NUM, K_LABEL, K_TEXT, K_DIFF };

// value holds the field offset, global index or number. name holds the text without its quotes or
// the label, and name2 is filled only for a difference, as the label that is subtracted. Labels
// stay names until pass 2, since they may be defined further down.
struct Operand {
    Kind kind;
    long value = 0;
    std::string name, name2;
};

// What pass 1 leaves for pass 2. At most one of form and sys_op is set; blank lines, lone labels
// and directives have neither. addr already includes the base, and size must equal the number of
// bytes pass 2 writes for the line.
struct Line {
    int number;
    std::string label;
    std::string word; // mnemonic or directive
    std::vector<Operand> ops;
    const Form* form = nullptr;
    int sys_op = -1;
    uint32_t addr = 0;
    uint32_t size = 0;
};

std::string trim(const std::string& s) {
    size_t a = 0, b = s.size();
    while (a < b && isspace(uint8_t(s[a]))) ++a;
    while (b > a && isspace(uint8_t(s[b - 1]))) --b;
    return s.substr(a, b - a);
}

// Base 0 lets strtol read "0x1F" as hexadecimal and a leading zero as octal, so "010" is 8. The
// whole string must be consumed, and the first character must be a digit or a sign, which rules
// out leading blanks.
bool parse_number(const std::string& s, long* v) {
    if (s.empty()) return false;
    char* end = nullptr;
    *v = strtol(s.c_str(), &end, 0);
    return end && *end == 0 && (isdigit(uint8_t(s[0])) || s[0] == '-' || s[0] == '+');
}

bool is_ident(const std::string& s) {
    if (s.empty() || !(isalpha(uint8_t(s[0])) || s[0] == '_' || s[0] == '.')) return false;
    for (char c : s)
        if (!(isalnum(uint8_t(c)) || c == '_' || c == '.')) return false;
    return true;
}

// Reads the spelling F[n] or G[n], with the prefix letter in either case. The shortest valid form
// has four characters, as in "F[5]"; for "F[16]" the substring of length 5 - 3 = 2 taken from
// position 2 is "16".
bool indexed(const std::string& s, char prefix, long* v) {
    if (s.size() < 4 || toupper(s[0]) != prefix || s[1] != '[' || s.back() != ']') return false;
    return parse_number(s.substr(2, s.size() - 3), v);
}

// The tests run from the most specific to the most general, and their order decides the meaning.
// Field names come before labels, so a label called X cannot be used as an operand on its own.
// Numbers come before differences, so "-5" is a number, while "end-start" reaches the difference
// test. An empty operand matches nothing and is an error.
bool parse_operand(const std::string& s, Operand* o, std::string* err) {
    long v;
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') {
        *o = {K_TEXT, 0, s.substr(1, s.size() - 2), ""};
        return true;
    }
    if (indexed(s, 'F', &v)) {
        // The comma operator stores the message first and then returns false.
        if (v < 0 || v > 255) return *err = "field offset out of range: " + s, false;
        *o = {K_FIELD, v, "", ""};
        return true;
    }
    if (indexed(s, 'G', &v)) {
        if (v < 0 || v > 255) return *err = "global index out of range: " + s, false;
        *o = {K_GLOBAL, v, "", ""};
        return true;
    }
    // The comparison is with zero or more because strat_field answers -1 for an unknown name.
    if (int f = strat_field(s); f >= 0) {
        *o = {K_FIELD, f, "", ""};
        return true;
    }
    if (parse_number(s, &v)) {
        *o = {K_NUM, v, "", ""};
        return true;
    }
    size_t minus = s.find('-');
    if (minus != std::string::npos && is_ident(trim(s.substr(0, minus))) &&
        is_ident(trim(s.substr(minus + 1)))) {
        *o = {K_DIFF, 0, trim(s.substr(0, minus)), trim(s.substr(minus + 1))};
        return true;
    }
    if (is_ident(s)) {
        *o = {K_LABEL, 0, s, ""};
        return true;
    }
    *err = "cannot read operand: " + s;
    return false;
}

// Splits operands at commas outside quotes.
std::vector<std::string> split_operands(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false;
    for (char c : s) {
        if (c == '"') quoted = !quoted;
        if (c == ',' && !quoted) {
            out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    // Blank text gives no operands at all, but once a comma has been seen the last piece is kept
    // even when empty. "a," therefore yields "a" and "", and parse_operand then reports the empty
    // one.
    if (!trim(cur).empty() || !out.empty()) out.push_back(trim(cur));
    return out;
}

// A number where a relative address is expected is taken as the distance itself. A label
// difference fits a 16-bit immediate but not a byte operand.
bool kind_matches(char k, const Operand& o) {
    switch (k) {
    case 'f': return o.kind == K_FIELD;
    case 'g': return o.kind == K_GLOBAL;
    case 'i': return o.kind == K_NUM || o.kind == K_DIFF;
    case 'b': return o.kind == K_NUM;
    case 'r': return o.kind == K_LABEL || o.kind == K_NUM;
    case 't': return o.kind == K_TEXT;
    default: return false;
    }
}

// Trigger instructions change length with their type: type 0 frees (no count), type 15 takes a key.
bool trigger_form_fits(const Form& f, const std::vector<Operand>& ops) {
    if (f.op != 35 && f.op != 36 && f.op != 178 && f.op != 179) return true;
    // choose_form calls this only after count and kinds have matched, so ops[0] exists and is a
    // number for these opcodes.
    long type = ops[0].value;
    size_t n = ops.size();
    // Here the third operand is the count: "trigc 0, lbl" fits the two-operand row and "trigc 3,
    // lbl, 5" the three-operand row, while "trigc 3, lbl" fits neither.
    if (f.op == 35 || f.op == 179) return (type == 0) == (n == 2);
    return (type == 15) == (n == 3);
}

// Takes the first row in table order that has the mnemonic, the operand count and the right kinds.
// A null result with known set means the mnemonic exists but its operands do not fit, which lets
// the caller report the two mistakes separately.
const Form* choose_form(const std::string& mn, const std::vector<Operand>& ops, bool* known) {
    *known = false;
    for (const Form& f : FORMS) {
        if (mn != f.mn) continue;
        *known = true;
        // Implicit zero bytes are not written in the source, so they are dropped before counting:
        // "emit" has the kinds "00ibb" but takes three operands.
        std::string written;
        for (const char* k = f.kinds; *k; ++k)
            if (*k != '0') written += *k;
        if (written.size() != ops.size()) continue;
        bool ok = true;
        for (size_t k = 0; k < ops.size() && ok; ++k) ok = kind_matches(written[k], ops[k]);
        if (ok && trigger_form_fits(f, ops)) return &f;
    }
    return nullptr;
}

// Has to agree byte for byte with the emitting switch in pass 2, because every later label is
// placed from this sum. For "jeq X, 5, lbl" with the kinds "fir" it is 1 + 1 + 2 + 2 = 6.
uint32_t form_size(const Form& f, const std::vector<Operand>& ops) {
    uint32_t n = 1;
    size_t k = 0;
    for (const char* c = f.kinds; *c; ++c) {
        switch (*c) {
        case 'i':
        case 'r':
            n += 2;
            ++k;
            break;
        // The extra byte is the terminating NUL.
        case 't': n += uint32_t(ops[k++].name.size()) + 1; break;
        case '0': n += 1; break;
        default:
            n += 1;
            ++k;
            break;
        }
    }
    return n;
}

} // namespace

// The match is case-sensitive, unlike the F and G prefixes, so "vx" is not a field and would be
// read as a label.
int strat_field(const std::string& name) {
    for (const NamedField& f : FIELDS)
        if (name == f.name) return f.off;
    return -1;
}

// base is the address of the first emitted byte, and labels and strat entries are absolute
// addresses counted from it. Assembly stops at the first error, with ok false, the message in
// error and no code; the labels and strats gathered up to then remain in the result.
StratAsm strat_assemble(const std::string& source, uint32_t base) {
    StratAsm out;
    std::vector<Line> lines;
    auto fail = [&](int line, const std::string& msg) {
        out.ok = false;
        out.error = "line " + std::to_string(line) + ": " + msg;
        out.code.clear();
        return out;
    };

    // Pass 1: parse, choose forms, size and place.
    std::map<std::string, std::string> equs; // .equ names and the operand text they stand for
    // Names are replaced while pass 1 reads the operands, so an .equ must stand above its first
    // use, whereas a label may be used before it is defined. The value is not looked up again, so
    // one .equ cannot be built on another.
    uint32_t addr = base;
    size_t pos = 0;
    // Less-or-equal makes an empty source count as one blank line and also visits the empty line
    // behind a final newline. Setting pos to eol + 1 goes past the end after the last line and
    // stops the loop.
    for (int number = 1; pos <= source.size(); ++number) {
        size_t eol = source.find('\n', pos);
        if (eol == std::string::npos) eol = source.size();
        std::string text = source.substr(pos, eol - pos);
        pos = eol + 1;
        // A semicolon starts a comment only outside quotes, so texts may contain one.
        bool quoted = false;
        for (size_t k = 0; k < text.size(); ++k) {
            if (text[k] == '"') quoted = !quoted;
            if (text[k] == ';' && !quoted) {
                text.resize(k);
                break;
            }
        }
        text = trim(text);
        Line ln;
        ln.number = number;
        size_t colon = text.find(':');
        // When the line has no quote, find returns npos, which is larger than any colon position,
        // so the test passes.
        if (colon != std::string::npos && is_ident(trim(text.substr(0, colon))) && text.find('"') > colon) {
            ln.label = trim(text.substr(0, colon));
            text = trim(text.substr(colon + 1));
        }
        size_t sp = text.find_first_of(" \t");
        ln.word = text.substr(0, sp);
        std::string rest = sp == std::string::npos ? "" : trim(text.substr(sp));
        std::vector<std::string> words = split_operands(rest);
        if (ln.word == ".equ") {
            if (words.size() != 2 || !is_ident(words[0]) || words[1].empty())
                return fail(number, ".equ wants a name and a value");
            // Labels and .equ names share one set of names, and the label check below tests both
            // maps as well.
            if (equs.count(words[0]) || out.labels.count(words[0]))
                return fail(number, "name defined twice: " + words[0]);
            equs[words[0]] = words[1];
            continue;
        }
        for (std::string s : words) {
            // The replacement applies only when the .equ name is the whole operand; inside a
            // difference such as "a-b" the names are looked up as labels.
            if (auto e = equs.find(s); e != equs.end()) s = e->second;
            Operand o;
            std::string err;
            if (!parse_operand(s, &o, &err)) return fail(number, err);
            ln.ops.push_back(o);
        }
        if (!ln.label.empty()) {
            if (out.labels.count(ln.label) || equs.count(ln.label))
                return fail(number, "label defined twice: " + ln.label);
            // Recorded before the line's own size is added, so a label points at the line's first
            // byte. On an .align line that is the address before the padding.
            out.labels[ln.label] = addr;
        }
        ln.addr = addr;
        // Blank lines and lone labels keep size 0 and need no further checks.
        if (ln.word.empty()) {
        } else if (ln.word == ".strat") {
            if (ln.ops.size() != 1 || ln.ops[0].kind != K_NUM) return fail(number, ".strat wants a number");
            // Emits nothing; it only ties the strat number to the address of whatever follows.
            out.strats[int(ln.ops[0].value)] = addr;
        } else if (ln.word == ".db" || ln.word == ".dw" || ln.word == ".dd") {
            ln.size = uint32_t(ln.ops.size()) * (ln.word == ".db" ? 1 : ln.word == ".dw" ? 2 : 4);
        } else if (ln.word == ".text") {
            if (ln.ops.size() != 1 || ln.ops[0].kind != K_TEXT) return fail(number, ".text wants a string");
            ln.size = uint32_t(ln.ops[0].name.size()) + 1;
        } else if (ln.word == ".align") {
            if (ln.ops.size() != 1 || ln.ops[0].kind != K_NUM || ln.ops[0].value <= 0)
                return fail(number, ".align wants a positive number");
            uint32_t a = uint32_t(ln.ops[0].value);
            // Pads the absolute address, base included. With addr 10 and a 4 this gives (4 - 2) %
            // 4 = 2; with addr 8 the outer remainder turns 4 into 0, so an aligned address gets no
            // padding.
            ln.size = (a - addr % a) % a;
        } else if (ln.word == "sys") {
            // sys_op stays -1 unless the number is in SYS_CODES, which catches a missing operand,
            // a wrong kind and an unlisted code with one message.
            if (ln.ops.size() == 1 && ln.ops[0].kind == K_NUM)
                for (int c : SYS_CODES)
                    if (ln.ops[0].value == c) ln.sys_op = c;
            if (ln.sys_op < 0) return fail(number, "sys wants one of 216, 221, 222, 232, 237");
            ln.size = 1;
        } else {
            bool known;
            ln.form = choose_form(ln.word, ln.ops, &known);
            if (!known) return fail(number, "unknown mnemonic: " + ln.word);
            if (!ln.form) return fail(number, "operands do not fit " + ln.word);
            ln.size = form_size(*ln.form, ln.ops);
        }
        addr += ln.size;
        lines.push_back(std::move(ln));
    }

    // Pass 2: emit.
    ByteWriter w;
    // By now pass 1 has seen the whole source, so a failed lookup means that the label is defined
    // nowhere.
    auto label_addr = [&](const std::string& name, uint32_t* v) {
        auto it = out.labels.find(name);
        if (it == out.labels.end()) return false;
        *v = it->second;
        return true;
    };
    for (const Line& ln : lines) {
        if (ln.word.empty() || ln.word == ".strat") continue;
        if (ln.word == ".db" || ln.word == ".dw" || ln.word == ".dd") {
            for (const Operand& o : ln.ops) {
                long v = o.value;
                uint32_t a, b;
                if (o.kind == K_LABEL) {
                    if (!label_addr(o.name, &a)) return fail(ln.number, "unknown label: " + o.name);
                    // A plain label in data stands for its absolute address, not for a distance as
                    // in a jump.
                    v = long(a);
                } else if (o.kind == K_DIFF) {
                    if (!label_addr(o.name, &a) || !label_addr(o.name2, &b))
                        return fail(ln.number, "unknown label in " + o.name + "-" + o.name2);
                    // Widening before the subtraction keeps the sign: 100 - 120 gives -20 instead
                    // of wrapping around as unsigned.
                    v = long(int64_t(a) - int64_t(b));
                } else if (o.kind != K_NUM) {
                    return fail(ln.number, "data wants numbers or labels");
                }
                if (ln.word == ".db")
                    w.u8(unsigned(v));
                else if (ln.word == ".dw") {
                    // Data words may be written signed or unsigned, so -1 and 65535 are both
                    // accepted and give the same two bytes.
                    if (v < -32768 || v > 65535) return fail(ln.number, "value does not fit 16 bits");
                    w.u16le(unsigned(v));
                } else {
                    w.u32le(uint32_t(v));
                }
            }
            continue;
        }
        if (ln.word == ".text") {
            w.cstr(ln.ops[0].name);
            continue;
        }
        if (ln.word == ".align") {
            for (uint32_t k = 0; k < ln.size; ++k) w.u8(0);
            continue;
        }
        // Must come before the form is used below, because sys lines have a null form.
        if (ln.sys_op >= 0) {
            w.u8(unsigned(ln.sys_op));
            continue;
        }
        // The opcode comes first, then one entry per kind letter. k advances only for operands
        // written in the source, so implicit zeros do not shift the ones after them.
        w.u8(unsigned(ln.form->op));
        size_t k = 0;
        for (const char* c = ln.form->kinds; *c; ++c) {
            if (*c == '0') {
                w.u8(0);
                continue;
            }
            const Operand& o = ln.ops[k++];
            switch (*c) {
            case 'f':
            // No range check is needed here: parse_operand limits F[n] and G[n] to 0 to 255, and
            // the named offsets end at 228.
            case 'g': w.u8(unsigned(o.value)); break;
            case 'b':
                if (o.value < 0 || o.value > 255) return fail(ln.number, "byte operand out of range");
                w.u8(unsigned(o.value));
                break;
            case 'i': {
                long v = o.value;
                if (o.kind == K_DIFF) {
                    uint32_t a, b;
                    if (!label_addr(o.name, &a) || !label_addr(o.name2, &b))
                        return fail(ln.number, "unknown label in " + o.name + "-" + o.name2);
                    v = long(int64_t(a) - int64_t(b));
                }
                // Immediates are signed only, unlike .dw: 65535 is refused and has to be written
                // as -1.
                if (v < -32768 || v > 32767) return fail(ln.number, "immediate out of range");
                w.u16le(unsigned(v));
                break;
            }
            case 'r': {
                long rel = o.value;
                if (o.kind == K_LABEL) {
                    uint32_t a;
                    if (!label_addr(o.name, &a)) return fail(ln.number, "unknown label: " + o.name);
                    // Distances count from the instruction's own opcode byte, not from its end. A
                    // jump at 120 to a label at 100 stores -20, and a jump to itself stores 0.
                    rel = long(int64_t(a) - int64_t(ln.addr));
                }
                if (rel < -32768 || rel > 32767) return fail(ln.number, "jump too far");
                w.u16le(unsigned(rel));
                break;
            }
            case 't': w.cstr(o.name); break;
            }
        }
    }
    // ok becomes true only here, after every line has been emitted without an error.
    out.code = std::move(w.b);
    out.ok = true;
    return out;
}

} // namespace zvforge
