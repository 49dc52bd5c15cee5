// The quantizer split by component, as the quantizing threads run it: the
// shares of all components add up to the indexes of the whole quantizer,
// row after row in both directions, for every width and component count.
#include "readers/jpeg_quantize.h"
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <vector>

namespace {

TEST(JpegQuantizeTest, ComponentPartsAddUpToTheWholeQuantizer)
{
    // The fixed seed gives the same samples on every run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int components : {1, 3, 4}) {
        // At width 1 the first pixel of a row is also its last, whichever way the row is run.
        for (int width : {1, 7, 9, 64, 333}) {
            SCOPED_TRACE(std::to_string(components) + " components, width " +
                         std::to_string(width));
            auto whole = std::make_unique<JpegQuantizer>();
            make_colour_map(*whole, components, components == 3);
            std::vector<int16_t> errors(quantize_error_count(width, components));
            start_quantizer(*whole, width, errors.data());
            std::vector<QuantizePart> parts(static_cast<size_t>(components));
            std::vector<std::vector<int16_t>> part_errors(static_cast<size_t>(components));
            for (int c = 0; c < components; ++c) {
                // Each part carries its own error row, two entries longer than the picture is
                // wide. The parts are given raw pointers into these vectors, so the vectors must
                // not be resized once the parts are started.
                part_errors[size_t(c)].resize(size_t(width) + 2);
                start_part(parts[size_t(c)], c, part_errors[size_t(c)].data(), width);
            }
            std::vector<uint8_t> samples(size_t(width) * size_t(components));
            std::vector<uint8_t> indexes(static_cast<size_t>(width));
            std::vector<uint8_t> shares(static_cast<size_t>(width));
            // Errors pass from one row to the next, so the whole quantizer and the parts must be
            // given the same rows in the same order.
            for (int row = 0; row < 12; ++row) {
                for (uint8_t& s : samples) {
                    s = uint8_t(random());
                }
                quantize_row(*whole, samples.data(), indexes.data());
                // Held as int so that shares adding up to more than 255 fail the comparison
                // instead of wrapping round to a right-looking index.
                std::vector<int> sums(size_t(width), 0);
                for (QuantizePart& part : parts) {
                    // The shares buffer is reused by the next part, so it is added to the sums
                    // before that part runs.
                    quantize_part_row(*whole, part, samples.data(), shares.data());
                    for (int x = 0; x < width; ++x) {
                        sums[size_t(x)] += shares[size_t(x)];
                    }
                }
                for (int x = 0; x < width; ++x) {
                    ASSERT_EQ(sums[size_t(x)], indexes[size_t(x)]) << "row " << row << " x " << x;
                }
            }
        }
    }
}

} // namespace
