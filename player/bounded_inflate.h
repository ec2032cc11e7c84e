// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QByteArray>
#include <QByteArrayView>

namespace vantelo {

// A body sent gzip- or deflate-compressed, inflated piece by piece as it
// arrives and never beyond a bound: a few kilobytes of compressed input can
// expand to gigabytes, and an endless stream of empty blocks expands to
// nothing while it is read forever. Both the input and the output count.
class BoundedInflate {
public:
    enum class Result {
        More,      // all of the input so far inflated; more may follow
        Ended,     // the compressed stream is complete
        TooLarge,  // beyond the bound, input or output; nothing more is inflated
        Broken,    // no gzip or deflate stream
    };

    explicit BoundedInflate(qint64 maxBytes);
    ~BoundedInflate();
    BoundedInflate(const BoundedInflate&) = delete;
    BoundedInflate& operator=(const BoundedInflate&) = delete;

    // Inflates input and appends what it gives to out.
    Result Feed(QByteArrayView input, QByteArray& out);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
    qint64 m_maxBytes;
    qint64 m_inputBytes = 0;
    qint64 m_outputBytes = 0;
    bool m_ended = false;
};

}  // namespace vantelo
