// Frames on the unit's line: encoding, and received bytes split into frames.
#include "unitsim/frame.h"

#include <algorithm>

namespace unitsim {

// Builds outgoing frames and splits incoming bytes into frames and stray runs. FrameParser keeps
// an unfinished frame in frame_ between feed calls, so a frame split across reads comes out whole;
// flush hands back whatever is still open.
Bytes encodeFrame(char letter, std::span<const std::uint8_t> params) {
    Bytes out;
    out.reserve(params.size() + 3);
    out.push_back(FrameStart);
    out.push_back(static_cast<std::uint8_t>(letter));
    for (std::uint8_t b : params)
        out.push_back(std::min<std::uint8_t>(b, 0xFE));
    out.push_back(FrameEnd);
    return out;
}

std::vector<LineItem> FrameParser::feed(std::span<const std::uint8_t> bytes) {
    std::vector<LineItem> items;
    auto addStray = [&items](std::span<const std::uint8_t> stray) {
        // Consecutive stray bytes within one feed call merge into a single item; runs from
        // separate calls stay separate.
        if (!items.empty() && items.back().kind == LineItem::Kind::Stray)
            items.back().bytes.insert(items.back().bytes.end(), stray.begin(), stray.end());
        else
            items.push_back({LineItem::Kind::Stray, Bytes(stray.begin(), stray.end())});
    };
    for (std::uint8_t b : bytes) {
        if (frame_.empty()) {
            if (b == FrameStart)
                frame_.push_back(b);
            else
                addStray(std::span(&b, 1));
            continue;
        }
        frame_.push_back(b);
        if (b == FrameEnd) {
            items.push_back({LineItem::Kind::Frame, std::move(frame_)});
            // Clearing after the move leaves frame_ empty for certain, so the next byte is again
            // searched for a start byte.
            frame_.clear();
        } else if (frame_.size() >= MaxFrame) {
            addStray(frame_);
            frame_.clear();
        }
    }
    return items;
}

std::vector<LineItem> FrameParser::flush() {
    std::vector<LineItem> items;
    if (!frame_.empty())
        items.push_back({LineItem::Kind::Stray, std::move(frame_)});
    frame_.clear();
    return items;
}

} // namespace unitsim
