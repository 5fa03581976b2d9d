#include "server/src/functions/json_body.h"

namespace tolvane::server::functions {

namespace {

using json = nlohmann::json;

// Second pass over a body already known to be a valid object: notes how each number
// directly inside the object was written. The parser hands floating-point numbers over
// with their text; whole numbers are exact anyway.
class NumberSpellings : public nlohmann::json_sax<json> {
  public:
    explicit NumberSpellings(std::map<std::string, std::string>& out) : out_(out) {}

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t value) override { return note(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return note(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return note(text); }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return ++depth_, true; }
    bool end_object() override { return --depth_, true; }
    bool start_array(std::size_t) override { return ++depth_, true; }
    bool end_array() override { return --depth_, true; }
    bool key(string_t& name) override {
        if (depth_ == 1) key_ = name;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool note(std::string text) {
        if (depth_ == 1) out_[key_] = std::move(text);
        return true;
    }

    std::map<std::string, std::string>& out_;
    int depth_ = 0;
    std::string key_;
};

}  // namespace

std::optional<JsonBody> parse_json_body(std::string_view text) {
    JsonBody body{json::parse(text, nullptr, false), {}};
    if (body.object.is_discarded() || !body.object.is_object()) return std::nullopt;
    NumberSpellings spellings(body.number_texts);
    json::sax_parse(text, &spellings);
    return body;
}

}  // namespace tolvane::server::functions
