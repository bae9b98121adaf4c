#include "foundation/painting/mfonts.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/text/msymbolmode.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHash>
#include <QMutex>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#include <vector>

const char* const kTextFamily = "Times New Roman";
const char* const kSymbolFamily = "Symbol";
const char* const kSansFamily = "Arial";

namespace {

// Widths of the runs measured lately in one font: layout measures the same digits, letters and
// signs over and over, and shaping a run costs far more than looking it up.
struct MetricsSlot
{
    QFont font;
    int dpi = -1;
    bool symbol = false;
    QFontMetrics metrics {QFont()};
    QHash<QString, int> widths;
    // Widths of a number and a fixed suffix, by the number: each question's label is one, and a
    // pass over a long assignment reaches them all, in order, after every renumbering.
    QString numberSuffix;
    std::vector<int> numberWidths;
};

struct MetricsCache
{
    static constexpr int kSlots = 4;
    // Room for every text of one pass over a large assignment (each question's number is a text
    // of its own): smaller, the cache is cleared over and over within the pass and nearly every
    // text is shaped again, so a pass cost more per question the longer the assignment.
    static constexpr int kMaxWidths = 1 << 16;
    MetricsSlot entries[kSlots];
    int next = 0;
};

// Per-thread font data is only released at process end (see metricsSlot); the registry keeps it
// reachable for the leak checker.
struct FontRegistry
{
    QMutex mutex;
    std::vector<QFont*> fonts;
    std::vector<MetricsCache*> metrics;
};

FontRegistry& fontRegistry()
{
    static FontRegistry* registry = new FontRegistry;
    return *registry;
}

thread_local QFont* threadBaseFont = nullptr;

// Unicode characters that the "Symbol" font's codes 0x20 to 0xFF stand for (its published encoding).
// Codes the encoding leaves empty map to themselves.
// clang-format off
const char16_t kSymbolEncoding[0xE0] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, 0x0028, 0x0029, 0x2217, 0x002B,
    0x002C, 0x2212, 0x002E, 0x002F, 0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, 0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0x005B,
    0x2234, 0x005D, 0x22A5, 0x005F, 0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x007F,
    0x0080, 0x0081, 0x0082, 0x0083, 0x0084, 0x0085, 0x0086, 0x0087, 0x0088, 0x0089, 0x008A, 0x008B,
    0x008C, 0x008D, 0x008E, 0x008F, 0x0090, 0x0091, 0x0092, 0x0093, 0x0094, 0x0095, 0x0096, 0x0097,
    0x0098, 0x0099, 0x009A, 0x009B, 0x009C, 0x009D, 0x009E, 0x009F, 0x20AC, 0x03D2, 0x2032, 0x2264,
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0x00F0, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x00FF,
};
// clang-format on

QFont withFamily(const QFont& font, const char* family, bool italic)
{
    QFont result(font);
    result.setFamily(QString::fromLatin1(family));
    result.setStyle(italic ? QFont::StyleItalic : QFont::StyleNormal);
    return result;
}

// A stand-in face for "Symbol" may be laid out in Unicode rather than in the font's own codes; then
// the codes must be translated or 0xD6 comes out as a letter instead of the radical sign.  A face in
// the symbol layout has the radical at 0xD6 and no Greek at its Unicode place.  The answer is the
// same for every size and style of a family, so it is kept per thread and family.
bool symbolFaceNeedsUnicode(const QFont& font)
{
    thread_local QHash<QString, bool> known;
    const QString family = font.family();
    auto it = known.constFind(family);
    if (it != known.constEnd())
        return it.value();
    QFont probe(font);
    probe.setPixelSize(240);
    const QRawFont raw = QRawFont::fromFont(probe);
    const bool symbolLayout = raw.isValid() && raw.supportsCharacter(0xD6u) && !raw.supportsCharacter(0x3B1u);
    const bool needsUnicode = raw.isValid() && !symbolLayout;
    known.insert(family, needsUnicode);
    return needsUnicode;
}

// The metrics of the few fonts used last on this thread: layout measures the same fonts over and
// over, and building a metrics object means resolving the font each time.
MetricsSlot& metricsSlot(const QFont& font, QPaintDevice* device)
{
    // Kept, like the base fonts, until the process ends: releasing font data while a thread winds
    // down would reach the font engines after that thread's font cache is gone.
    thread_local MetricsCache* cache = nullptr;
    if (!cache) {
        cache = new MetricsCache;
        FontRegistry& registry = fontRegistry();
        QMutexLocker lock(&registry.mutex);
        registry.metrics.push_back(cache);
    }
    const int dpi = device ? device->logicalDpiY() : 0;
    // Layout passes the same few font objects again and again: a shared copy is the same font
    // without comparing every field.
    for (MetricsSlot& slot : cache->entries)
        if (slot.dpi == dpi && slot.font.isCopyOf(font) && slot.font.resolve() == font.resolve())
            return slot;
    for (MetricsSlot& slot : cache->entries)
        if (slot.dpi == dpi && slot.font == font && slot.font.resolve() == font.resolve())
            return slot;
    MetricsSlot& slot = cache->entries[cache->next];
    cache->next = (cache->next + 1) % MetricsCache::kSlots;
    slot.font = font;
    slot.dpi = dpi;
    slot.symbol = isSymbolFont(font);
    slot.metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    slot.widths.clear();
    slot.numberWidths.clear();
    return slot;
}

int textBoxWidth(MetricsSlot& slot, const QString& text)
{
    auto it = slot.widths.constFind(text);
    if (it != slot.widths.constEnd())
        return it.value();
    const int width = slot.metrics.horizontalAdvance(text);
    if (slot.widths.size() >= MetricsCache::kMaxWidths)
        slot.widths.clear();
    slot.widths.insert(text, width);
    return width;
}

} // namespace

void installFontSubstitutes()
{
    static std::once_flag once;
    std::call_once(once, [] {
        // Metric-compatible faces, so that layouts measure the same on every machine.
        QFont::insertSubstitution(QString::fromLatin1(kTextFamily), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QString::fromLatin1(kSansFamily), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QString::fromLatin1(kSymbolFamily), QStringLiteral("Standard Symbols PS"));
    });
}
Q_COREAPP_STARTUP_FUNCTION(installFontSubstitutes)

QFont& baseFont()
{
    if (!threadBaseFont) {
        installFontSubstitutes();
        auto* font = new QFont(QString::fromLatin1(kTextFamily));
        font->setPixelSize(240);
        font->setStyleStrategy(QFont::PreferQuality);
        FontRegistry& registry = fontRegistry();
        QMutexLocker lock(&registry.mutex);
        registry.fonts.push_back(font);
        threadBaseFont = font;
    }
    return *threadBaseFont;
}

QFont italicFont(const QFont& font)
{
    QFont result(font);
    result.setStyle(QFont::StyleItalic);
    return result;
}

QFont uprightFont(const QFont& font)
{
    QFont result(font);
    result.setStyle(QFont::StyleNormal);
    return result;
}

QFont symbolFont(const QFont& font, bool italic)
{
    return withFamily(font, isUnicodeSymbolMode() ? kTextFamily : kSymbolFamily, italic);
}

QFont defaultSymbolFont()
{
    installFontSubstitutes();
    QFont font(QString::fromLatin1(isUnicodeSymbolMode() ? kTextFamily : kSymbolFamily));
    font.setPixelSize(140);
    font.setStyleStrategy(QFont::PreferQuality);
    return font;
}

QFont scriptFont(const QFont& font)
{
    QFont result(font);
    result.setPixelSize(qMax(1, fontPixelSize(font) * 8 / 12));
    return result;
}

QFont scaledFont(const QFont& font, int num, int den)
{
    QFont result(font);
    const qint64 size = den != 0 ? qint64(num) * fontPixelSize(font) / den : fontPixelSize(font);
    // Qt refuses pixel sizes below 1 and keeps the old one; say so explicitly.
    result.setPixelSize(int(qBound<qint64>(1, size, 1 << 20)));
    return result;
}

int fontPixelSize(const QFont& font)
{
    return font.pixelSize();
}

int sevenTwelfthsSize(const QFont& font)
{
    return fontPixelSize(font) * 7 / 12;
}

bool isSymbolFont(const QFont& font)
{
    return font.family().startsWith(QLatin1String(kSymbolFamily), Qt::CaseSensitive);
}

QString styleStrategyNames(int bits)
{
    static const struct
    {
        int bit;
        const char* name;
    } names[] = {
        {0x0001, "PreferDefault"},
        {0x0002, "PreferBitmap"},
        {0x0004, "PreferDevice"},
        {0x0008, "PreferOutline"},
        {0x0010, "ForceOutline"},
        {0x0100, "NoAntialias"},
        {0x0080, "PreferAntialias"},
        {0x0200, "OpenGLCompatible"},
        {0x8000, "NoFontMerging"},
        {0x0020, "PreferMatch"},
        {0x0040, "PreferQuality"},
        {0x0400, "ForceIntegerMetrics"},
    };
    QString text;
    for (const auto& entry : names)
        if (bits & entry.bit)
            text += QLatin1String("| ") + QLatin1String(entry.name);
    if (!text.isEmpty())
        text.remove(0, 2);
    return text;
}

void setupPainter(QPainter* painter, int colour, double scale)
{
    QPaintDevice* device = painter->device();
    const int dpiX = device ? device->logicalDpiX() : 96;
    const int dpiY = device ? device->logicalDpiY() : 96;
    // 100 inches of twips; the negative height turns y upwards with y = 0 at the top edge.
    painter->setWindow(0, 0, 144000, -144000);
    painter->setViewport(0, 0, roundToInt(100.0 * dpiX * scale), roundToInt(100.0 * dpiY * scale));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen = painter->pen();
    pen.setColor(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF, 255));
    painter->setPen(pen);
    painter->setBackgroundMode(Qt::TransparentMode);
}

namespace {

// A text box's height and depth follow from its font's size alone.
MBoxSize textExtent(const QFont& font, bool symbol, int width)
{
    // Wide arithmetic: a font from a damaged record can carry any pixel size.
    const qint64 size = fontPixelSize(font);
    qint64 depth;
    qint64 height;
    if (symbol) {
        depth = size * 53 / 240;
        height = depth + size;
    } else {
        depth = size * 29 / 120;
        height = depth + size * 9 / 10;
    }
    depth = std::min<qint64>(depth, INT_MAX / 2);
    height = std::min<qint64>(height, INT_MAX / 2);
    return MBoxSize(width, int(height), int(depth));
}

} // namespace

MBoxSize drawTextBox(
    QPainter* painter, const QFont& font, const QString& text, MIntPoint& position, bool measureOnly)
{
    QPaintDevice* device = painter ? painter->device() : nullptr;
    MetricsSlot& slot = metricsSlot(font, device);
    const bool symbol = slot.symbol;
    const QString* shown = &text;
    QString translated;
    if (symbol && symbolFaceNeedsUnicode(font)) {
        translated = symbolTextToUnicode(text);
        shown = &translated;
    }

    const int width = textBoxWidth(slot, *shown);
    if (!measureOnly && painter) {
        const QFont previous = painter->font();
        painter->setFont(font);
        // The flip makes the glyphs upright on the y-up page with their baseline on the position.
        const QTransform world = painter->worldTransform();
        painter->scale(1, -1);
        // Negated in 64 bits: a label at the far edge of the int range must not overflow.
        const int flippedY = int(std::clamp<qint64>(-qint64(position.y), INT_MIN, INT_MAX));
        painter->drawText(QPoint(position.x, flippedY), *shown);
        painter->setWorldTransform(world);
        painter->setFont(previous);
    }
    if (!measureOnly)
        position.x = int(std::min<qint64>(qint64(position.x) + width, INT_MAX));
    return textExtent(font, symbol, width);
}

MBoxSize numberTextBox(QPainter* painter, const QFont& font, int number, const QString& suffix)
{
    // Numbers beyond any assignment's count are measured as text, without growing the table.
    constexpr int kTabled = 1 << 20;
    MetricsSlot& slot = metricsSlot(font, painter ? painter->device() : nullptr);
    if (number < 0 || number >= kTabled || slot.symbol) {
        MIntPoint origin(0, 0);
        return drawTextBox(painter, font, QString::number(number) + suffix, origin, true);
    }
    if (slot.numberSuffix != suffix) {
        slot.numberSuffix = suffix;
        slot.numberWidths.clear();
    }
    if (size_t(number) >= slot.numberWidths.size())
        slot.numberWidths.resize(size_t(number) + 1, -1);
    int& width = slot.numberWidths[size_t(number)];
    if (width < 0)
        width = slot.metrics.horizontalAdvance(QString::number(number) + suffix);
    return textExtent(font, false, width);
}

QString symbolGlyph(int code)
{
    struct Glyph
    {
        int code;
        char16_t unicode;
        char16_t symbol;
    };
    static const Glyph glyphs[] = {
        {1, 0x2013, 0x2013},
        {2, 0x221A, 0xD6},
        {3, 0x2264, 0xA3},
        {4, 0x2265, 0xB3},
        {11, 0x002B, 0x2B},
        {12, 0x2212, 0x2D},
        {13, 0x003D, 0x3D},
        {14, 0x003E, 0x3E},
        {15, 0x003C, 0x3C},
        {16, 0x22C5, 0xD7},
        {17, 0x00D7, 0xB4},
        {18, 0x00F7, 0xB8},
        {47, 0x23D0, 0xBD},
        {48, 0x03C0, 0x70},
        {49, 0x2248, 0xBB},
        {50, 0x03B8, 0x71},
        {51, 0x221E, 0xA5},
        {52, 0x03B1, 'a'},
        {53, 0x03B2, 'b'},
        {54, 0x03B3, 'g'},
        {55, 0x03B4, 'd'},
        {56, 0x03B5, 'e'},
        {57, 0x03B6, 'z'},
        {58, 0x03B7, 'h'},
        {59, 0x03B9, 'i'},
        {60, 0x03BA, 'k'},
        {61, 0x03BB, 'l'},
        {62, 0x03BC, 'm'},
        {63, 0x03BD, 'n'},
        {64, 0x03BE, 'x'},
        {65, 0x03BF, 'o'},
        {66, 0x03C1, 'r'},
        {67, 0x03C3, 's'},
        {68, 0x03C4, 't'},
        {69, 0x03C5, 'u'},
        {70, 0x03C6, 'f'},
        {71, 0x03C7, 'c'},
        {72, 0x03C8, 'y'},
        {73, 0x03C9, 'w'},
        {74, 0x03A3, 0x53},
        {75, 0x2026, 0xBC},
        {76, 0x2026, 0xBC},
        {77, 0x2192, 0xAE},
        {78, 0x2260, 0xB9},
        {79, 0x222B, 0xF2},
        {80, 0x0394, 0x44},
        {81, 0x2245, 0x40},
    };
    for (const Glyph& g : glyphs)
        if (g.code == code)
            return QString(QChar(isUnicodeSymbolMode() ? g.unicode : g.symbol));
    return QStringLiteral("?");
}

char32_t symbolCodeToUnicode(char32_t code)
{
    if (code < 0x20 || code > 0xFF)
        return code;
    return kSymbolEncoding[code - 0x20];
}

QString textForFont(const QFont& font, const QString& text)
{
    return isSymbolFont(font) && symbolFaceNeedsUnicode(font) ? symbolTextToUnicode(text) : text;
}

QString symbolTextToUnicode(const QString& text)
{
    QString result(text);
    for (QChar& c : result)
        c = QChar(char16_t(symbolCodeToUnicode(c.unicode())));
    return result;
}

void drawBoxOutline(QPainter* painter, const MIntPoint& baseline, const MBoxSize& box, QRgb colour)
{
    painter->save();
    QPen pen(QColor::fromRgb(colour), 10, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    const int x = baseline.x;
    const int y = baseline.y;
    painter->drawRect(QRect(QPoint(x, y + box.ascent()), QPoint(x + box.width(), y)).normalized());
    painter->drawRect(QRect(QPoint(x, y), QPoint(x + box.width(), y - box.depth())).normalized());
    painter->restore();
}

void drawDebugGrid(QPainter* painter)
{
    const QPen previous = painter->pen();
    const int reach = 40000;
    painter->setPen(QPen(Qt::black, 3));
    for (int v = -(reach / 360) * 360; v <= reach; v += 360) {
        painter->drawLine(v, -reach, v, reach);
        painter->drawLine(-reach, v, reach, v);
    }
    painter->setPen(QPen(Qt::blue, 30));
    painter->drawLine(0, 0, -reach, 0);
    painter->drawLine(0, 0, 0, -reach);
    painter->setPen(QPen(Qt::red, 30));
    painter->drawLine(0, 0, reach, 0);
    painter->drawLine(0, 0, 0, reach);
    painter->setPen(previous);
}

int fontLineHeight(const QFont& font)
{
    const int size = fontPixelSize(font);
    return roundToInt(size * (isSymbolFont(font) ? 293.0 : 274.0) / 240.0);
}

int mathAxisHeight(const QFont& font)
{
    return fontLineHeight(font) * 3 / 5;
}

int mathRuleWidth(const QFont& font)
{
    return fontLineHeight(font) / 25;
}

namespace {
MBoxSize measureText(QPainter* painter, const QFont& font, const char* text)
{
    MIntPoint origin(0, 0);
    return drawTextBox(painter, font, QString::fromLatin1(text), origin, true);
}
} // namespace

int spaceWidth(QPainter* painter, const QFont& font)
{
    return measureText(painter, font, " ").width();
}

int spaceAscentBelowAxis(QPainter* painter, const QFont& font)
{
    return mathAxisHeight(font) - measureText(painter, font, " ").ascent();
}

int spaceDepthBelowAxis(QPainter* painter, const QFont& font)
{
    return mathAxisHeight(font) - measureText(painter, font, " ").depth();
}

int sevenEighteenthsLineHeight(QPainter*, const QFont& font)
{
    return fontLineHeight(font) * 7 / 18;
}

int scriptRaise(QPainter* painter, const QFont& font)
{
    return measureText(painter, symbolFont(font, false), "Q").height() - fontLineHeight(font) * 7 / 18
        - measureText(painter, scriptFont(font), "Q").depth();
}

int xDepth(QPainter* painter, const QFont& font)
{
    return measureText(painter, font, "x").depth();
}

int mWidth(QPainter* painter, const QFont& font)
{
    return measureText(painter, font, "m").width();
}

int halfHHeight(QPainter* painter, const QFont& font)
{
    return measureText(painter, font, "h").height() / 2;
}

int halfXWidth(QPainter* painter, const QFont& font)
{
    return measureText(painter, font, "x").width() / 2;
}

int leadingItalicSpace(int symbol, int s)
{
    switch (symbol) {
    case 3:
        return s / 3;
    case 'M':
    case 'N':
    case 'g':
    case 'x':
        return s / 5;
    case 'f':
        return s * 4 / 5;
    case 'j':
        return s * 3 / 5;
    case 'p':
        return s / 2;
    case 'y':
        return s * 2 / 5;
    default:
        return 0;
    }
}

int trailingItalicSpace(int symbol, int s)
{
    switch (symbol) {
    case 1:
        return s / 4;
    case 2:
        return s * 11 / 20;
    case 'F':
    case 'H':
    case 'I':
    case 'J':
    case 'K':
    case 'S':
    case 'U':
    case 'V':
    case 'W':
    case 'X':
    case 'Y':
    case 'Z':
    case 'd':
        return s / 3;
    case 'M':
    case 'N':
        return s * 2 / 5;
    case 'T':
        return s / 2;
    case 'f':
        return s * 9 / 10;
    case 'j':
    case 'l':
        return s / 5;
    default:
        return 0;
    }
}
