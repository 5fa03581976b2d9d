#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shell/result.h"

namespace tolvane::server::cli {

/// A command line split into options ("--name value" or "--flag") and positional words.
struct Arguments {
    std::map<std::string, std::string> options;
    std::set<std::string> flags;
    std::vector<std::string> words;

    [[nodiscard]] std::optional<std::string> option(const std::string& name) const;
    /// An integer option within [low, high], the fallback when absent, a failure otherwise.
    [[nodiscard]] Result<long long> integer(const std::string& name, long long fallback, long long low,
                                            long long high) const;
};

/// Splits argv; `flag_names` take no value, every other "--name" takes the next word.
/// Unknown names are refused by the caller's check against what it expects.
Result<Arguments> parse(int argc, char** argv, int first, const std::set<std::string>& flag_names,
                        const std::set<std::string>& option_names);

}  // namespace tolvane::server::cli
