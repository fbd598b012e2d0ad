#!/usr/bin/env python3
"""Spoils the recording state in the last whole block of a journal and
makes the block's checksum anew, as a program that wrote a bad state
would: the block is whole, its state is no recording's.  Prints the number
of records that block holds.

  spoil_journal_state.py JOURNAL OUT

The journal's layout is docs/journal-format.md's: the signature, then
blocks of a length L, L bytes of payload and the payload's CRC-32; the
payload holds records dropped, N, N records of 64 bytes, the state's
length and the state, a recording file whose first value is its signature
text (FF FE FF, a length byte, UTF-16LE)."""
import struct
import sys
import zlib

SIGNATURE = b"QRVJRNL1"
RECORD = 64


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data = bytearray(open(sys.argv[1], "rb").read())
    if data[:8] != SIGNATURE:
        sys.exit(f"{sys.argv[1]} is no journal")
    at, last = 8, None
    while at + 8 <= len(data):
        (size,) = struct.unpack_from("<I", data, at)
        if at + 8 + size > len(data):
            break
        last, at = at, at + 8 + size
    if last is None:
        sys.exit(f"{sys.argv[1]} holds no whole block")
    (size,) = struct.unpack_from("<I", data, last)
    payload = last + 4
    (records,) = struct.unpack_from("<I", data, payload + 4)
    state = payload + 8 + RECORD * records + 4
    data[state + 4] ^= 0x20  # the signature's first letter, after its marker and length
    struct.pack_into("<I", data, payload + size, zlib.crc32(bytes(data[payload:payload + size])))
    open(sys.argv[2], "wb").write(data)
    print(records)


if __name__ == "__main__":
    main()
