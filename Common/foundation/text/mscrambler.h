#pragma once
// Secrets and stored values kept from plain sight: scrubbing a secret from memory, the reversible text
// scrambler, and the key with which posted requests are signed.
#include "foundation/text/cstring.h"

#include <QByteArray>
#include <QString>

// Overwrite a secret with filler before clearing it, with writes the compiler may not drop.  A copy
// that still shares the buffer keeps its own bytes: scrub before copying, or scrub every copy.
void scrubString(QString& text);
void scrubBytes(QByteArray& bytes);

// The text scrambler: a reversible keyed scrambling that keeps stored values from being readable at a
// glance.  It is obfuscation, not protection: anyone with the program can undo it, so it is never the
// store for passwords, tokens or other credentials.  The result is upper-case hexadecimal text.
// The key is the setting "Security/ScramblerKey" (50 hexadecimal digits), read once; without a valid
// setting the built-in key is used, which values stored by earlier runs were scrambled with.
CString scrambleText(const CString& text);
// Gives back what scrambleText was given; an empty text, with *ok false, for a text it cannot have made.
CString unscrambleText(const CString& scrambled, bool* ok = nullptr);
// The 25-byte scrambler key in use.
QByteArray scramblerKey();

// The key of the keyed hash (HMAC-SHA-256) with which posted request bodies are signed: two 37-byte
// pieces, each from a setting ("Security/SigningKeyPart1", "Security/SigningKeyPart2") holding its
// scrambled text, or the built-in piece when the setting is missing or unusable.  Configuration, not
// a secret: never log it, and scrub the returned bytes after use.
QByteArray requestSigningKey();
