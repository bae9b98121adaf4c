#pragma once
// The grouped digest code: a short, readable fingerprint of a byte string, its SHA-256
// digest folded into sixteen symbols of a 31-symbol alphabet, written "1-XXXX-XXXX-XXXX-XXXX".
//
// It is an unkeyed checksum: anyone can compute it, so a matching code shows that a text
// arrived as its producer wrote it, never who the producer was.
#include "foundation/text/cstring.h"

#include <QByteArray>
#include <QtGlobal>

// The 31 symbols, indexed 0 to 30.  Every producer and checker of codes must use this table.
extern const char kDigestAlphabet[32];

// SHA-256 (FIPS 180-4) of length bytes at data, 32 bytes in the standard output order.
// A negative length or a null pointer is taken as no bytes.
QByteArray sha256Digest(const char* data, qint32 length);

CString digestCode(const char* data, qint32 length);
CString digestCode(const CString& text);
// The 19-character grouped part (no form tag) of the 32 digest bytes at digest.
CString groupedCodeFromDigest(const quint8* digest);
