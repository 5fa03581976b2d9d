// tolvane-pack-assets: turns built files into C++ constant data linked into the program.
//
//   tolvane-pack-assets [--expect-key KEY]... PAGE_DIR OUT.cpp
//       Compresses every file under PAGE_DIR with Brotli into a table keyed "/" + its relative
//       path, defining tolvane::embedded_assets(). Files with identical contents share one
//       stored body. With --expect-key, the set of keys must be exactly the given ones.
//
//   tolvane-pack-assets --raw SYMBOL FILE OUT.cpp OUT.h
//       Embeds FILE's bytes uncompressed as `const std::span<const std::uint8_t, N> SYMBOL`,
//       declared in OUT.h (SYMBOL may be qualified: "tolvane::default_icon").

#include <brotli/encode.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kToolName = "tolvane-pack-assets";
constexpr std::size_t kBytesPerLine = 64;

// A literal is far quicker to compile than a braced list of numbers (a 1 MiB body: 0.2 s against
// 2 s); both GCC and Clang accept literals of any size, Clang merely warns above 64 KiB.
constexpr std::string_view kLiteralPragma =
    "// Bodies are single literals, which compile far faster than lists of numbers.\n"
    "#pragma GCC diagnostic ignored \"-Woverlength-strings\"\n";

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string read_file(const fs::path& path) {
    std::ifstream in{path, std::ios::binary};
    if (!in) {
        throw Failure{"cannot read " + path.string()};
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw Failure{"cannot read " + path.string()};
    }
    return std::move(content).str();
}

// Writes next to the target first, so a failed run never leaves half a source file behind.
void write_file(const fs::path& path, const std::string& text) {
    const fs::path partial = path.string() + ".partial";
    {
        std::ofstream out{partial, std::ios::binary | std::ios::trunc};
        out << text;
        out.close();
        if (!out) {
            throw Failure{"cannot write " + partial.string()};
        }
    }
    fs::rename(partial, path);
}

std::string compress(std::string_view raw) {
    std::string out(BrotliEncoderMaxCompressedSize(raw.size()), '\0');
    std::size_t size = out.size();
    const bool ok =
        BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_MAX_WINDOW_BITS, BROTLI_MODE_GENERIC,
                              raw.size(), reinterpret_cast<const std::uint8_t*>(raw.data()), &size,
                              reinterpret_cast<std::uint8_t*>(out.data()));
    if (!ok || out.empty()) {
        throw Failure{"Brotli compression failed"};
    }
    out.resize(size);
    return out;
}

// Printable ASCII stays readable; everything else is a three-digit octal escape, which a
// following digit can never extend. "?" is escaped so that no trigraph can form.
void append_literal_bytes(std::string& out, std::string_view bytes) {
    constexpr std::string_view kOctal = "01234567";
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\' && c != '?') {
            out.push_back(c);
        } else {
            out += '\\';
            out += kOctal[(b >> 6) & 7];
            out += kOctal[(b >> 3) & 7];
            out += kOctal[b & 7];
        }
    }
}

std::string literal_lines(std::string_view bytes) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += kBytesPerLine) {
        out += "    \"";
        append_literal_bytes(out, bytes.substr(i, kBytesPerLine));
        out += "\"\n";
    }
    if (bytes.empty()) {
        out += "    \"\"\n";
    }
    return out;
}

// A byte array initialised from one literal; the literal's closing NUL is not part of the data.
std::string byte_array(std::string_view name, std::string_view bytes) {
    std::string out = "constexpr std::uint8_t " + std::string{name} + "[" +
                      std::to_string(bytes.size() + 1) + "] =\n";
    out += literal_lines(bytes);
    out += ";\n";
    return out;
}

std::string cpp_string(std::string_view text) {
    std::string out = "\"";
    append_literal_bytes(out, text);
    out += '"';
    return out;
}

struct PageFile {
    std::string key;
    std::size_t body;  // index into the unique bodies
};

std::string generate_page(const fs::path& page_dir, const std::set<std::string>& expected_keys) {
    if (!fs::is_directory(page_dir)) {
        throw Failure{"not a folder: " + page_dir.string()};
    }
    std::vector<PageFile> files;
    // Distinct contents in order of discovery; the pointers refer to the map's stable keys.
    std::vector<const std::string*> bodies;
    std::map<std::string, std::size_t> body_index;
    for (const auto& entry : fs::recursive_directory_iterator{page_dir}) {
        if (!entry.is_regular_file()) {
            continue;
        }
        std::string content = read_file(entry.path());
        auto [it, added] = body_index.try_emplace(std::move(content), bodies.size());
        if (added) {
            bodies.push_back(&it->first);
        }
        files.push_back(
            {"/" + entry.path().lexically_relative(page_dir).generic_string(), it->second});
    }
    std::sort(files.begin(), files.end(),
              [](const PageFile& a, const PageFile& b) { return a.key < b.key; });

    std::set<std::string> keys;
    for (const PageFile& file : files) {
        keys.insert(file.key);
    }
    if (!keys.contains("/index.html")) {
        // Every unknown address falls back to the entry document, so a page without one
        // would leave the program with nothing to show.
        throw Failure{"no index.html in " + page_dir.string()};
    }
    if (!expected_keys.empty() && keys != expected_keys) {
        std::string message = "the files under " + page_dir.string() + " differ from the keys:";
        for (const std::string& key : keys) {
            if (!expected_keys.contains(key)) message += "\n  unexpected " + key;
        }
        for (const std::string& key : expected_keys) {
            if (!keys.contains(key)) message += "\n  missing " + key;
        }
        throw Failure{message};
    }

    std::string out = "// Generated by " + std::string{kToolName} + " from " +
                      page_dir.generic_string() + ". Do not edit.\n";
    out += "#include <array>\n#include <cstdint>\n#include <span>\n#include <string_view>\n\n";
    out += "#include \"shell/assets/embedded_assets.h\"\n\n";
    out += kLiteralPragma;
    out += "\nnamespace {\n\n";
    std::vector<std::size_t> compressed_sizes;
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        const std::string compressed = compress(*bodies[i]);
        compressed_sizes.push_back(compressed.size());
        out += "// " + std::to_string(bodies[i]->size()) + " bytes before compression.\n";
        out += byte_array("body_" + std::to_string(i), compressed);
        out += '\n';
    }
    out += "constexpr std::array<tolvane::StoredAsset, " + std::to_string(files.size()) +
           "> entries{{\n";
    for (const PageFile& file : files) {
        out += "    {std::string_view{" + cpp_string(file.key) + ", " +
               std::to_string(file.key.size()) + "}, std::span<const std::uint8_t>{body_" +
               std::to_string(file.body) + ", " + std::to_string(compressed_sizes[file.body]) +
               "}},\n";
    }
    out += "}};\n\n}  // namespace\n\n";
    out += "std::span<const tolvane::StoredAsset> tolvane::embedded_assets() { return entries; }\n";
    return out;
}

bool is_identifier(std::string_view name) {
    const auto word = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_';
    };
    return !name.empty() && !(name.front() >= '0' && name.front() <= '9') &&
           std::all_of(name.begin(), name.end(), word);
}

struct QualifiedName {
    std::vector<std::string> namespaces;
    std::string name;
};

QualifiedName parse_symbol(std::string_view symbol) {
    QualifiedName result;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = symbol.find("::", start);
        parts.emplace_back(symbol.substr(start, end - start));
        if (end == std::string_view::npos) break;
        start = end + 2;
    }
    if (!std::all_of(parts.begin(), parts.end(), is_identifier)) {
        throw Failure{"not a C++ name: " + std::string{symbol}};
    }
    result.name = parts.back();
    parts.pop_back();
    result.namespaces = std::move(parts);
    return result;
}

std::string in_namespaces(const QualifiedName& symbol, const std::string& body) {
    if (symbol.namespaces.empty()) return body;
    std::string qualifier;
    for (const std::string& ns : symbol.namespaces) {
        qualifier += (qualifier.empty() ? "" : "::") + ns;
    }
    return "namespace " + qualifier + " {\n" + body + "}  // namespace " + qualifier + "\n";
}

void generate_raw(std::string_view symbol_text, const fs::path& file, const fs::path& out_cpp,
                  const fs::path& out_h) {
    const QualifiedName symbol = parse_symbol(symbol_text);
    const std::string bytes = read_file(file);
    const std::string type = "std::span<const std::uint8_t, " + std::to_string(bytes.size()) + ">";
    const std::string banner = "// Generated by " + std::string{kToolName} + " from " +
                               file.generic_string() + ". Do not edit.\n";

    std::string header = banner + "#pragma once\n\n#include <cstdint>\n#include <span>\n\n";
    header += in_namespaces(symbol, "extern const " + type + " " + symbol.name + ";\n");

    std::string source = banner + "#include \"" + out_h.filename().string() + "\"\n\n";
    source += kLiteralPragma;
    source += "\nnamespace {\n\n" + byte_array("bytes", bytes) + "\n}  // namespace\n\n";
    source += in_namespaces(symbol, "constinit const " + type + " " + symbol.name + "{bytes, " +
                                        std::to_string(bytes.size()) + "};\n");

    write_file(out_h, header);
    write_file(out_cpp, source);
}

int usage() {
    std::cerr << "usage: " << kToolName << " [--expect-key KEY]... PAGE_DIR OUT.cpp\n"
              << "       " << kToolName << " --raw SYMBOL FILE OUT.cpp OUT.h\n";
    return 2;
}

int run(std::span<char*> args) {
    if (!args.empty() && std::string_view{args[0]} == "--raw") {
        if (args.size() != 5) return usage();
        generate_raw(args[1], args[2], args[3], args[4]);
        return 0;
    }
    std::set<std::string> expected_keys;
    while (args.size() >= 2 && std::string_view{args[0]} == "--expect-key") {
        expected_keys.insert(args[1]);
        args = args.subspan(2);
    }
    if (args.size() != 2) return usage();
    const fs::path out = args[1];
    write_file(out, generate_page(args[0], expected_keys));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(std::span<char*>{argv, static_cast<std::size_t>(argc)}.subspan(1));
    } catch (const std::exception& e) {
        std::cerr << kToolName << ": " << e.what() << '\n';
        return 1;
    }
}
