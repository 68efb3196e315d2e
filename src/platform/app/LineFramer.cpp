/*
 * Cuts a byte stream into lines however the chunks fall, calling the handler from inside Feed.
 * Unfinished text and the discarding state carry over between calls, so chunks must arrive in
 * order and Finish comes last.
 */
#include "platform/app/LineFramer.h"

namespace rs {

void LineFramer::Feed(std::string_view bytes, const LineHandler& onLine) {
    while (!bytes.empty()) {
        const std::size_t nl = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, nl);
        if (discarding_) {
            // Still inside a dropped line: nothing of it counts until its newline.
        } else if (partial_.size() + piece.size() > maxLineBytes_) {
            // With a cap of 4, "abcde\nok\n" gives one too-long report and then "ok". The buffer's
            // memory is released too.
            partial_.clear();
            partial_.shrink_to_fit();
            discarding_ = true;
            onLine({}, true);
        } else if (nl != std::string_view::npos) {
            if (partial_.empty()) {
                onLine(piece, false);
            } else {
                partial_.append(piece);
                const std::string line = std::move(partial_);
                // A moved-from string has no guaranteed content, so it is cleared before the
                // handler runs.
                partial_.clear();
                onLine(line, false);
            }
        } else {
            partial_.append(piece);
        }
        if (nl == std::string_view::npos) return;
        discarding_ = false;
        bytes.remove_prefix(nl + 1);
    }
}

void LineFramer::Finish(const LineHandler& onLine) {
    if (!discarding_ && !partial_.empty()) {
        const std::string line = std::move(partial_);
        partial_.clear();
        onLine(line, false);
    }
    discarding_ = false;
}

} // namespace rs
