#!/usr/bin/env python3
"""An independent reader and writer of assignment files, written from the byte layout alone.

Container (little-endian): four int32 magics, int32 container version, int32 header byte count h,
uint16 CRC-16/X-25 of the block, h - 2 further header bytes, int32 block length n, n block bytes.
Block: 4-byte big-endian payload length, then a zlib stream.
Payload: int32 1, the heading record (int32 1 + keyed list), the document's keyed list.
Keyed list: int32 1, int32 count, then per datum int32 1, int32 type, key string, value.
Strings: length prefix of 1 byte (< 255), or 0xFF + uint16 (< 0xFFFE), or 0xFF 0xFFFF + int32.

  assignment_file.py goldens DIR   writes the golden files the C++ tests open
  assignment_file.py read FILE     prints what a file holds as JSON (the C++ tests read it back)
"""
import json
import struct
import sys
import zlib

MAGICS = (8012006, 3132007, 8152008, 4082010)
INT, STRING, DOUBLE, RECT, SIZE, BUFFER, OBJECT, DATETIME, LONGLONG, LONG, POINT, BOOL = range(12001, 12013)


def crc16_x25(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1
    return crc ^ 0xFFFF


def i32(v):
    return struct.pack('<i', v)


def string(text):
    raw = text.encode('utf-8')
    n = len(raw)
    if n < 255:
        prefix = struct.pack('<B', n)
    elif n < 0xFFFE:
        prefix = b'\xff' + struct.pack('<H', n)
    else:
        prefix = b'\xff\xff\xff' + struct.pack('<i', n)
    return prefix + raw


def datum(dtype, key, value):
    out = i32(1) + i32(dtype) + string(key)
    if dtype in (INT, LONG):
        out += i32(value)
    elif dtype == STRING:
        out += string(value)
    elif dtype == RECT:
        left, top, right, bottom = value
        out += i32(top) + i32(bottom) + i32(left) + i32(right)
    elif dtype in (SIZE, POINT):
        out += i32(value[0]) + i32(value[1])
    elif dtype == BOOL:
        out += struct.pack('<B', 1 if value else 0)
    elif dtype in (OBJECT, BUFFER):
        out += struct.pack('<q', len(value)) + value
    else:
        raise ValueError(dtype)
    return out


def keyed_list(items):
    return i32(1) + i32(len(items)) + b''.join(datum(*item) for item in items)


def empty_object_list():
    """An OBJECT value holding an empty CObList: its own archive, int32 1, then the object record."""
    name = b'CObList'
    return i32(1) + struct.pack('<HhH', 0xFFFF, 0, len(name)) + name + struct.pack('<H', 0)


def heading_record(h):
    return i32(1) + keyed_list([
        (STRING, 'Subtitle', h.get('Subtitle', '')),
        (STRING, 'Title', h.get('Title', '')),
        (STRING, 'NameLabel', h.get('NameLabel', '')),
        (STRING, 'DateLabel', h.get('DateLabel', '')),
        (STRING, 'PeriodLabel', h.get('PeriodLabel', '')),
        (STRING, 'AdditionalLabel', h.get('AdditionalLabel', '')),
        (INT, 'Version', h.get('Version', 0)),
        (BOOL, 'IncludeName', h.get('IncludeName', False)),
        (BOOL, 'IncludeDate', h.get('IncludeDate', False)),
        (BOOL, 'IncludePeriod', h.get('IncludePeriod', False)),
        (BOOL, 'IncludeAdditional', h.get('IncludeAdditional', False)),
        (BOOL, 'IncludeVersion', h.get('IncludeVersion', False)),
    ])


def payload(heading, keys, version=1):
    return i32(version) + heading_record(heading) + keyed_list(keys)


def q_compress(data, level):
    return struct.pack('>I', len(data)) + zlib.compress(data, level)


def container(block, version=3, extra_header=b'', crc=None):
    out = b''.join(i32(m) for m in MAGICS) + i32(version) + i32(2 + len(extra_header))
    out += struct.pack('<H', crc16_x25(block) if crc is None else crc) + extra_header
    return out + i32(len(block)) + block


# ---- reading ----

class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if n < 0 or self.pos + n > len(self.data):
            raise ValueError('data ends at %d, wanted %d more' % (self.pos, n))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def i32(self):
        return struct.unpack('<i', self.take(4))[0]

    def u16(self):
        return struct.unpack('<H', self.take(2))[0]

    def string(self):
        n = self.take(1)[0]
        if n == 0xFF:
            n = self.u16()
            if n == 0xFFFF:
                n = self.i32()
        return self.take(n).decode('utf-8')


def read_keyed_list(r):
    if r.i32() != 1:
        raise ValueError('keyed list version')
    items = {}
    for _ in range(r.i32()):
        if r.i32() != 1:
            raise ValueError('datum version')
        dtype = r.i32()
        key = r.string()
        if dtype in (INT, LONG):
            value = r.i32()
        elif dtype == STRING:
            value = r.string()
        elif dtype == RECT:
            top, bottom, left, right = (r.i32() for _ in range(4))
            value = [left, top, right, bottom]
        elif dtype in (SIZE, POINT):
            value = [r.i32(), r.i32()]
        elif dtype == BOOL:
            value = bool(r.take(1)[0])
        elif dtype in (OBJECT, BUFFER):
            n = struct.unpack('<q', r.take(8))[0]
            value = read_object_summary(r.take(n)) if dtype == OBJECT else n
        elif dtype == DOUBLE:
            value = struct.unpack('<d', r.take(8))[0]
        else:
            raise ValueError('type %d' % dtype)
        items[key] = value
    return items


def read_object_summary(data):
    """The class of the stored object and, for a list, its element count and first element's class."""
    r = Reader(data)
    if r.i32() != 1:
        raise ValueError('object value version')
    tag = r.u16()
    if tag == 0:
        return {'class': None}
    if tag != 0xFFFF:
        raise ValueError('expected a new class record')
    r.u16()
    name = r.take(r.u16()).decode('ascii')
    summary = {'class': name}
    if name == 'CObList':
        count = r.u16()
        if count == 0xFFFF:
            count = r.i32()
        summary['count'] = count
        if count:
            tag = r.u16()
            if tag == 0xFFFF:
                r.u16()
                summary['first'] = r.take(r.u16()).decode('ascii')
    return summary


def read_file(data):
    r = Reader(data)
    magics = tuple(r.i32() for _ in range(4))
    if magics != MAGICS:
        raise ValueError('bad magic')
    version = r.i32()
    header = r.i32()
    crc = r.u16()
    r.take(header - 2)
    block = r.take(r.i32())
    if crc16_x25(block) != crc:
        raise ValueError('wrong checksum')
    level_byte = block[5] if len(block) > 5 else None
    raw = zlib.decompress(block[4:])
    if struct.unpack('>I', block[:4])[0] != len(raw):
        raise ValueError('length prefix')
    p = Reader(raw)
    payload_version = p.i32()
    if p.i32() != 1:
        raise ValueError('heading version')
    heading = read_keyed_list(p)
    keys = read_keyed_list(p)
    if p.pos != len(raw):
        raise ValueError('%d bytes after the payload' % (len(raw) - p.pos))
    return {'version': version, 'headerBytes': header, 'zlibLevelByte': level_byte,
            'payloadVersion': payload_version, 'heading': heading, 'keys': keys}


GOLDEN_HEADING = {'Subtitle': 'Unit 3', 'Title': 'Fractions Quiz', 'NameLabel': 'Name', 'DateLabel': 'Date',
                  'PeriodLabel': 'Period', 'AdditionalLabel': 'Score', 'Version': 2, 'IncludeName': True,
                  'IncludeDate': True, 'IncludePeriod': True, 'IncludeAdditional': False,
                  'IncludeVersion': True}


def golden_keys(page_size=0, with_sets=True):
    keys = []
    if with_sets:
        keys.append((OBJECT, 'GenericList', empty_object_list()))
    keys += [(STRING, 'ProductName', 'Duveri Raz-Iduzedo'), (STRING, 'ProductVersion', '2.55'),
             (STRING, 'SaveTime', '03/14/26 09:26:53'), (INT, 'StartNum', 7), (INT, 'PageSize', page_size),
             (INT, 'Orientation', 1), (RECT, 'DesiredMargins', (1000, 800, 900, 700)),
             (INT, 'AnswersRevealed', 0), (INT, 'NumColumns', 1)]
    return keys


def write_goldens(folder):
    body = payload(GOLDEN_HEADING, golden_keys())
    files = {
        # A plain current file, default level.
        'current.zt-qmr': container(q_compress(body, 6)),
        # Level 9, six header bytes (four unknown ones after the checksum), container version 2.
        'header6-v2.zt-qmr': container(q_compress(body, 9), version=2, extra_header=b'\x01\x02\x03\x04'),
        # Without "PageSize" and without "GenericList".
        'no-pagesize.zt-qmr': container(q_compress(payload(GOLDEN_HEADING, [k for k in golden_keys(with_sets=False)
                                                                            if k[1] != 'PageSize']), 6)),
        # A keyed list with a key and a type this program does not know: both are passed over.
        'unknown-key.zt-qmr': container(q_compress(payload(GOLDEN_HEADING, golden_keys()
                                                           + [(LONG, 'FutureKey', 5),
                                                              (BUFFER, 'FutureBlob', b'xyz')]), 6)),
    }
    for name, data in files.items():
        with open('%s/%s' % (folder, name), 'wb') as f:
            f.write(data)


if __name__ == '__main__':
    if len(sys.argv) == 3 and sys.argv[1] == 'goldens':
        write_goldens(sys.argv[2])
    elif len(sys.argv) == 3 and sys.argv[1] == 'read':
        with open(sys.argv[2], 'rb') as f:
            print(json.dumps(read_file(f.read()), sort_keys=True))
    elif len(sys.argv) == 2 and sys.argv[1] == 'selftest':
        assert crc16_x25(b'123456789') == 0x906E
        print('ok')
    else:
        sys.exit(__doc__)
