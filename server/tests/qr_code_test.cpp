/*
 * Tests the QR-code endpoint of a locally started service, run without credentials. Each request
 * is answered with a PNG, which libpng reads into a one-byte-per-pixel grayscale buffer. zbar then
 * scans that buffer for QR symbols only, and the test checks the image size and that the single
 * decoded text equals the text that was sent. A second test checks that malformed or out-of-range
 * sizes, missing data and oversized data are refused with 400 and a message fragment. All tests in
 * the suite share one LocalService, created in SetUpTestSuite and deleted in TearDownTestSuite.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zbar.h>

#include "server/tests/harness/local_service.h"

namespace tolvane::server::testing {
namespace {

// Result of decode: width and height stay 0 and texts stays empty when the PNG cannot be read, so
// the callers' size checks fail instead of crashing.
struct Decoded {
    unsigned width = 0;
    unsigned height = 0;
    std::vector<std::string> texts;
};

// Reads the PNG and lets zbar find the QR codes in it.
Decoded decode(const std::string& png) {
    Decoded out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0) return out;
    // Gray output gives one byte per pixel, the layout that the Y800 format set on the zbar frame
    // expects.
    image.format = PNG_FORMAT_GRAY;
    // PNG_IMAGE_SIZE depends on the format, so it must be computed after the format is set; the
    // row stride of 0 passed to finish_read means tightly packed rows.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) return out;
    out.width = image.width;
    out.height = image.height;

    zbar::zbar_image_scanner_t* scanner = zbar::zbar_image_scanner_create();
    // Every symbology is switched off first and then QR alone is switched on, so other barcode
    // kinds found in the image are not reported.
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner, zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    zbar::zbar_image_t* frame = zbar::zbar_image_create();
    zbar::zbar_image_set_format(frame, zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame, out.width, out.height);
    // The cleanup handler is null, so zbar does not free the pixels; the vector owns them and
    // outlives the frame, which is destroyed at the end of this function.
    zbar::zbar_image_set_data(frame, pixels.data(), pixels.size(), nullptr);
    zbar::zbar_scan_image(scanner, frame);
    for (auto* symbol = zbar::zbar_image_first_symbol(frame); symbol != nullptr;
         symbol = zbar::zbar_symbol_next(symbol)) {
        // The explicit length keeps any embedded zero bytes in the decoded text.
        out.texts.emplace_back(zbar::zbar_symbol_get_data(symbol),
                               zbar::zbar_symbol_get_data_length(symbol));
    }
    zbar::zbar_image_destroy(frame);
    zbar::zbar_image_scanner_destroy(scanner);
    return out;
}

class QrCode : public ::testing::Test {
  protected:
    // Created once for the whole suite and reached from every test through s.
    static void SetUpTestSuite() { s = new LocalService(); }
    static void TearDownTestSuite() { delete s; }
    static LocalService* s;
};
LocalService* QrCode::s = nullptr;

TEST_F(QrCode, DrawsTheTextAtTheRequestedSizeWithoutCredentials) {
    struct Case {
        std::string size;
        std::string text;
        unsigned width, height;
    };
    // The cases cover two square sizes, a non-square 320x180 image, and a URI with ?, &, space, /
    // and #, which must survive url_encode and decoding unchanged. The last case is a
    // 600-character text drawn at 1000x1000.
    const std::vector<Case> cases{
        {"200x200", "bcrt1qw508d6qejxtdg4y5r3zarvary0c5xw7kygt080", 200, 200},
        {"200x200", "0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed", 200, 200},
        {"320x180", "ethereum:0x5aAeb6053F3E94C9b9A09f33669435E7Ef1BeAed?value=1.5&note=a b/c#d",
         320, 180},
        {"1000x1000", std::string(600, 'z'), 1000, 1000},
    };
    for (const auto& c : cases) {
        const auto answer =
            s->get("/v1/create-qr-code/?size=" + c.size + "&data=" + url_encode(c.text), {});
        // ASSERT ends the whole test at the first case that is not 200, because the remaining
        // checks would only decode an error body.
        ASSERT_EQ(answer.status, 200) << c.size << ": " << answer.body;
        EXPECT_EQ(answer.header("content-type"), "image/png");
        EXPECT_EQ(answer.header("access-control-allow-origin"), "*");
        const auto decoded = decode(answer.body);
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
        // The image must hold exactly one QR symbol whose text equals the request's text.
        EXPECT_EQ(decoded.texts, std::vector<std::string>{c.text}) << c.size;
    }
}

TEST_F(QrCode, RefusesBadSizesAndMissingDataWithAClearText) {
    const std::string data = "&data=abc";
    // The size cases cover a zero size, a missing height, an empty height, an oversized image, a
    // negative value and non-digits. Data is absent or empty in two cases. Finally, 200 characters
    // are sent at 10x10, which should fail as "too small", and 3000 characters at 500x500, which
    // should fail as "too long".
    const std::vector<std::pair<std::string, std::string>> cases{
        {"/v1/create-qr-code/?size=0x0" + data, "size must be"},
        {"/v1/create-qr-code/?size=200" + data, "size must be"},
        {"/v1/create-qr-code/?size=200x" + data, "size must be"},
        {"/v1/create-qr-code/?size=2000x2000" + data, "size must be"},
        {"/v1/create-qr-code/?size=-200x200" + data, "size must be"},
        {"/v1/create-qr-code/?size=abcxdef" + data, "size must be"},
        {"/v1/create-qr-code/?size=200x200", "data is required"},
        {"/v1/create-qr-code/?size=200x200&data=", "data is required"},
        {"/v1/create-qr-code/?size=10x10&data=" + std::string(200, 'a'), "too small"},
        {"/v1/create-qr-code/?size=500x500&data=" + std::string(3000, 'a'), "too long"},
    };
    for (const auto& [target, text] : cases) {
        const auto answer = s->get(target, {});
        // The target is cut to 60 characters so that the 3000-character case does not flood the
        // failure message.
        EXPECT_EQ(answer.status, 400) << target.substr(0, 60);
        EXPECT_NE(answer.body.find(text), std::string::npos)
            << target.substr(0, 60) << ": " << answer.body;
    }
}

}  // namespace
}  // namespace tolvane::server::testing
