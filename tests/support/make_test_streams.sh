#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the small local test streams: an H.264/AAC MPEG-TS file, an HLS copy of
# it, a minute-long one and one with two sound tracks. Skips the work when they are already there.
set -euo pipefail
out="${1:?usage: make_test_streams.sh OUTPUT_FOLDER}"
mkdir -p "$out/hls"
if [ ! -s "$out/stream.ts" ]; then
    ffmpeg -loglevel error -y \
        -f lavfi -i "testsrc2=size=320x240:rate=25" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000" \
        -t 8 -c:v libx264 -preset ultrafast -tune zerolatency -g 25 -pix_fmt yuv420p \
        -c:a aac -b:a 64k -f mpegts "$out/stream.ts.part"
    mv "$out/stream.ts.part" "$out/stream.ts"
fi
# The same picture for a minute, for the desktop tests that watch a channel play
# longer than the short stream lasts.
mkdir -p "$out/long"
if [ ! -s "$out/long/stream.ts" ]; then
    ffmpeg -loglevel error -y \
        -f lavfi -i "testsrc2=size=320x240:rate=25" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000" \
        -t 60 -c:v libx264 -preset ultrafast -tune zerolatency -g 25 -pix_fmt yuv420p \
        -c:a aac -b:a 64k -f mpegts "$out/long/stream.ts.part"
    mv "$out/long/stream.ts.part" "$out/long/stream.ts"
fi
# Two sound tracks tagged in two languages, a tone apart, for the choice of
# sound track.
if [ ! -s "$out/two-languages.ts" ]; then
    ffmpeg -loglevel error -y \
        -f lavfi -i "testsrc2=size=320x240:rate=25" \
        -f lavfi -i "sine=frequency=440:sample_rate=48000" \
        -f lavfi -i "sine=frequency=660:sample_rate=48000" \
        -t 30 -map 0:v -map 1:a -map 2:a -c:v libx264 -preset ultrafast -tune zerolatency -g 25 -pix_fmt yuv420p \
        -c:a aac -b:a 64k -metadata:s:a:0 language=eng -metadata:s:a:1 language=deu \
        -f mpegts "$out/two-languages.ts.part"
    mv "$out/two-languages.ts.part" "$out/two-languages.ts"
fi
# Sound without a picture, as a radio channel sends it.
if [ ! -s "$out/sound-only.ts" ]; then
    ffmpeg -loglevel error -y -f lavfi -i "sine=frequency=440:sample_rate=48000" -t 20 \
        -c:a aac -b:a 64k -f mpegts "$out/sound-only.ts.part"
    mv "$out/sound-only.ts.part" "$out/sound-only.ts"
fi
# Served as a folder of its own, with the other streams beside it.
ln -sfn ../hls "$out/long/hls"
ln -sf ../master.m3u8 "$out/long/master.m3u8"
if [ ! -s "$out/hls/index.m3u8" ]; then
    ffmpeg -loglevel error -y -i "$out/stream.ts" -c copy -f hls -hls_time 1 \
        -hls_playlist_type vod -hls_segment_filename "$out/hls/segment%03d.ts" "$out/hls/index.m3u8.part.m3u8"
    mv "$out/hls/index.m3u8.part.m3u8" "$out/hls/index.m3u8"
fi
# A master playlist over it: the best variant is the real one, the other is missing.
cat > "$out/master.m3u8" <<'PLAYLIST'
#EXTM3U
#EXT-X-STREAM-INF:BANDWIDTH=150000,RESOLUTION=160x120,CODECS="avc1.42e00d,mp4a.40.2"
missing/low.m3u8
#EXT-X-STREAM-INF:BANDWIDTH=600000,RESOLUTION=320x240,CODECS="avc1.42e00d,mp4a.40.2"
hls/index.m3u8
PLAYLIST
# A gzip-compressed master playlist that expands to 512 MB of variants. Made
# here once: compressing it takes seconds, longer than the player waits for a
# playlist, so the server cannot make it while a test waits.
if [ ! -s "$out/hostile/gzip-bomb.m3u8.gz" ]; then
    mkdir -p "$out/hostile"
    python3 - "$out/hostile/gzip-bomb.m3u8.gz.part" <<'MAKE_BOMB'
import sys
import zlib

variant = b'#EXT-X-STREAM-INF:BANDWIDTH=600000,CODECS="avc1.42e00d,mp4a.40.2"\nhls/index.m3u8\n'
compressor = zlib.compressobj(9, zlib.DEFLATED, 31)
chunk = variant * 20000
with open(sys.argv[1], "wb") as out:
    out.write(compressor.compress(b"#EXTM3U\n"))
    for _ in range((512 << 20) // len(chunk)):
        out.write(compressor.compress(chunk))
    out.write(compressor.flush())
MAKE_BOMB
    mv "$out/hostile/gzip-bomb.m3u8.gz.part" "$out/hostile/gzip-bomb.m3u8.gz"
fi
