/*
 * Splits a command line into positional words, flags and valued options, and reads integer options
 * with range checks.
 */
#include "server/src/cli/arguments.h"

#include <charconv>

namespace tolvane::server::cli {

std::optional<std::string> Arguments::option(const std::string& name) const {
    const auto it = options.find(name);
    if (it == options.end()) return std::nullopt;
    return it->second;
}

Result<long long> Arguments::integer(const std::string& name, long long fallback, long long low,
                                     long long high) const {
    const auto text = option(name);
    // An absent option yields the fallback exactly as given, without checking it against the
    // range.
    if (!text) return fallback;
    long long value = 0;
    // from_chars takes no leading whitespace or '+', and the end check rejects trailing text: with
    // low 1, "80x" and "0" both fail while "80" passes.
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (ec != std::errc() || end != text->data() + text->size() || value < low || value > high) {
        return Failure{"--" + name + " needs a whole number from " + std::to_string(low) + " to " +
                       std::to_string(high)};
    }
    return value;
}

Result<Arguments> parse(int argc, char** argv, int first, const std::set<std::string>& flag_names,
                        const std::set<std::string>& option_names) {
    Arguments out;
    for (int i = first; i < argc; ++i) {
        const std::string word = argv[i];
        // Any word not starting with "--", including a lone "-", is positional.
        if (!word.starts_with("--")) {
            out.words.push_back(word);
            continue;
        }
        const auto name = word.substr(2);
        if (flag_names.contains(name)) {
            out.flags.insert(name);
        } else if (option_names.contains(name)) {
            if (i + 1 >= argc) return Failure{word + " needs a value"};
            // The next word is taken verbatim even if it starts with "--"; a repeated option keeps
            // its last value.
            out.options[name] = argv[++i];
        } else {
            return Failure{"unknown option " + word};
        }
    }
    return out;
}

}  // namespace tolvane::server::cli
