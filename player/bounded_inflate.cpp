// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/bounded_inflate.h"

#include <array>

#include <zlib.h>

namespace vantelo {

struct BoundedInflate::Stream {
    z_stream zlib{};
    bool ready = false;
};

BoundedInflate::BoundedInflate(qint64 maxBytes) : m_stream(std::make_unique<Stream>()), m_maxBytes(maxBytes)
{
    // 32 added to the window: a gzip or a zlib header, whichever comes.
    m_stream->ready = inflateInit2(&m_stream->zlib, MAX_WBITS + 32) == Z_OK;
}

BoundedInflate::~BoundedInflate()
{
    if (m_stream->ready)
        inflateEnd(&m_stream->zlib);
}

BoundedInflate::Result BoundedInflate::Feed(QByteArrayView input, QByteArray& out)
{
    if (!m_stream->ready)
        return Result::Broken;
    if (m_ended)
        return input.isEmpty() ? Result::Ended : Result::Broken;
    m_inputBytes += input.size();
    if (m_inputBytes > m_maxBytes)
        return Result::TooLarge;
    z_stream& zlib = m_stream->zlib;
    zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    zlib.avail_in = static_cast<uInt>(input.size());
    std::array<char, 16 * 1024> piece{};
    while (true) {
        zlib.next_out = reinterpret_cast<Bytef*>(piece.data());
        zlib.avail_out = static_cast<uInt>(piece.size());
        const int status = inflate(&zlib, Z_NO_FLUSH);
        const qsizetype produced = static_cast<qsizetype>(piece.size() - zlib.avail_out);
        m_outputBytes += produced;
        if (m_outputBytes > m_maxBytes)
            return Result::TooLarge;
        out.append(piece.data(), produced);
        if (status == Z_STREAM_END) {
            m_ended = true;
            return Result::Ended;
        }
        // Z_BUF_ERROR: nothing more to do with the input given so far.
        if (status == Z_BUF_ERROR || (status == Z_OK && zlib.avail_in == 0 && zlib.avail_out != 0))
            return Result::More;
        if (status != Z_OK)
            return Result::Broken;
    }
}

}  // namespace vantelo
