/*
 * Shortens single attribute values as text, without touching a tree or keeping state between
 * calls. Path data is split into commands, each checked for a known shape before anything is
 * changed, and then rewritten one after another while the current point is handed along by
 * reference. Only after that are letters dropped and the pieces joined, since the rewriting still
 * chooses its routine by the letter. Polyline points are first turned into move and line commands
 * and then take the same path.
 */
#include "online/svg/msvgvalues.h"

#include "foundation/numbers/mnumeric.h"

#include <QRegularExpression>

namespace {

QString sixDigits(double value)
{
    // Rounds to six significant digits and drops trailing zeros: 0.50 becomes "0.5" and 1234567
    // becomes "1.23457e+06".
    return QString::asprintf("%g", value);
}

// Plain decimal text only: a number the caller could not parse counts as 0.
double readNumber(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0.0;
}

bool isPair(const QString& text)
{
    // Each number must end in a digit, so ".5,2" passes while "5.,2", an exponent or a space
    // beside the comma does not.
    static const QRegularExpression pair(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+,[-+]?[0-9]*\\.?[0-9]+$"));
    return pair.match(text).hasMatch();
}

// The command shapes the shortening understands; anything else (arcs, several pairs after one
// letter, exponents) keeps the whole data as it was, since a command the walk skips would leave the
// current point behind and make every later relative command wrong.
bool hasKnownShape(const QString& command)
{
    // Reads the first character unchecked, so the command must not be empty; the caller tests that
    // first.
    const QChar letter = command.at(0);
    const QString rest = command.mid(1);
    if (letter == QLatin1Char('M') || letter == QLatin1Char('L'))
        return isPair(rest);
    if (letter == QLatin1Char('C')) {
        const QStringList pairs = rest.split(QLatin1Char(' '));
        return pairs.size() == 3 && isPair(pairs[0]) && isPair(pairs[1]) && isPair(pairs[2]);
    }
    return false;
}

QString shortenLeadingZero(const QString& text)
{
    if (text.startsWith(QLatin1String("0.")))
        return text.mid(1);
    // Keeps the sign and skips the zero: "-0.5" becomes "-.5".
    if (text.startsWith(QLatin1String("-0.")))
        return QLatin1Char('-') + text.mid(2);
    return text;
}

bool isZero(double value)
{
    return approxEqual(value, 0.0, 4.0);
}

} // namespace

QString shortColor(const QString& value)
{
    const QString upper = value.toUpper();
    if (upper == QLatin1String("BLACK"))
        return QStringLiteral("#000");
    // Tested before the doubled digits, which would turn the same colour into the longer "#F00".
    if (upper == QLatin1String("#FF0000") || upper == QLatin1String("#F00"))
        return QStringLiteral("red");
    if (upper.size() == 7 && upper.at(0) == QLatin1Char('#') && upper.at(1) == upper.at(2)
        && upper.at(3) == upper.at(4) && upper.at(5) == upper.at(6))
        return QLatin1Char('#') + upper.at(1) + upper.at(3) + upper.at(5);
    return value;
}

QString shortTransform(const QString& value)
{
    QString text = value;
    text.remove(QLatin1Char(' '));
    // Exactly five commas guarantee the six pieces read below; a matrix separated by spaces alone
    // has none and comes back unchanged.
    if (!text.startsWith(QLatin1String("matrix(")) || text.count(QLatin1Char('(')) != 1
        || text.count(QLatin1Char(')')) != 1 || !text.endsWith(QLatin1Char(')'))
        || text.count(QLatin1Char(',')) != 5)
        return value;
    // Cuts the 7 characters of "matrix(" and the closing bracket: "matrix(0.5,0,0,0.5,0,0)" has 23
    // characters, the middle 15 are split, and the result is "scale(.5)".
    const QStringList pieces = text.mid(7, text.size() - 8).split(QLatin1Char(','));
    double numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = pieces[i].toDouble(&ok);
        if (!ok)
            return value;
    }
    // In the order a, b, c, d, e, f these are the slanting and shifting parts; any of them other
    // than zero cannot be said with a scale.
    if (!isZero(numbers[1]) || !isZero(numbers[2]) || !isZero(numbers[4]) || !isZero(numbers[5]))
        return value;
    const QString a = shortenLeadingZero(pieces[0]);
    const QString d = shortenLeadingZero(pieces[3]);
    if (approxEqual(numbers[0], numbers[3], 4.0))
        return QStringLiteral("scale(%1)").arg(a);
    return QStringLiteral("scale(%1,%2)").arg(a, d);
}

QStringList splitPathCommands(const QString& data)
{
    QStringList commands;
    int start = 0;
    for (int i = 1; i < data.size(); ++i) {
        // The "e" of an exponent would start a command here too, which is why shortPathData turns
        // away data containing one.
        if (data.at(i).isLetter()) {
            commands << data.mid(start, i - start).trimmed();
            start = i;
        }
    }
    if (!data.isEmpty())
        commands << data.mid(start).trimmed();
    return commands;
}

QString shortLineTo(const QString& command, double& currentX, double& currentY)
{
    const QStringList xy = command.mid(1).split(QLatin1Char(','));
    const QString yText = xy.value(1);
    const double x = readNumber(xy.value(0));
    const double y = readNumber(yText);
    // Offsets are taken before the current point moves on; both forms below need the distance from
    // the old point.
    const double dx = x - currentX;
    const double dy = y - currentY;
    currentX = x;
    currentY = y;
    QString absolute;
    QString relative;
    // A line of no length lands here as well: from 10,20 to 10,20 gives "V20" and "v0", and the
    // shorter "v0" wins.
    if (dx == 0.0) {
        absolute = QLatin1Char('V') + sixDigits(y);
        relative = QLatin1Char('v') + sixDigits(dy);
    } else if (dy == 0.0) {
        absolute = QLatin1Char('H') + sixDigits(x);
        relative = QLatin1Char('h') + sixDigits(dx);
    } else {
        // The sloped absolute form keeps the digits as given. From 100,100 the command "L103,98"
        // competes with "l3-2", where the minus sign also does the comma's work, and the relative
        // form wins.
        absolute = command;
        if (yText.startsWith(QLatin1Char('-')))
            absolute.replace(QLatin1String(",-"), QLatin1String("-"));
        const QString dyText = sixDigits(dy);
        relative
            = QLatin1Char('l') + sixDigits(dx) + (dyText.startsWith(QLatin1Char('-')) ? "" : ",") + dyText;
    }
    return relative.size() < absolute.size() ? relative : absolute;
}

QString shortCurveTo(const QString& command, double& currentX, double& currentY)
{
    const QStringList pairs = command.mid(1).split(QLatin1Char(' '));
    double numbers[6] = {};
    for (int i = 0; i < 3; ++i) {
        const QStringList xy = pairs.value(i).split(QLatin1Char(','));
        numbers[2 * i] = readNumber(xy.value(0));
        numbers[2 * i + 1] = readNumber(xy.value(1));
    }
    QString absolute = command;
    absolute.replace(QLatin1String(" -"), QLatin1String("-"))
        .replace(QLatin1String(",-"), QLatin1String("-"));
    QString relative = QStringLiteral("c");
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            relative += QLatin1Char(' ');
        // All three pairs are measured from the start of the curve, not from the pair before, so
        // the current point must not move until the loop is done. From 10,10 the command "C10,20
        // 20,20 20,10" becomes "c0,10 10,10 10,0".
        relative += sixDigits(numbers[2 * i] - currentX) + QLatin1Char(',')
            + sixDigits(numbers[2 * i + 1] - currentY);
    }
    relative.replace(QLatin1String(",-"), QLatin1String("-"))
        .replace(QLatin1String(" -"), QLatin1String("-"));
    currentX = numbers[4];
    currentY = numbers[5];
    return relative.size() < absolute.size() ? relative : absolute;
}

QString shortPathData(const QString& data, bool allowClose)
{
    static const QRegularExpression excluded(QStringLiteral("[vVhHzZsSqQtTeElc]"));
    // Turns away closed, relative and smooth commands, exponents and a second subpath. Data
    // without any space comes back as given too.
    if (data.contains(excluded) || data.indexOf(QRegularExpression(QStringLiteral("[mM]")), 1) >= 0
        || !data.contains(QLatin1Char(' ')) || !data.startsWith(QLatin1Char('M')))
        return data;
    QStringList commands = splitPathCommands(data);
    for (const QString& command : commands)
        if (command.isEmpty() || !hasKnownShape(command))
            return data;

    const QString firstCoordinates = commands.first().mid(1);
    // Compares texts, not numbers, and so must run before the last line is rewritten: "L0,0"
    // closes a path begun with "M0,0" but not one begun with "M0.0,0".
    if (allowClose && commands.size() > 1 && commands.last().startsWith(QLatin1Char('L'))
        && commands.last().mid(1) == firstCoordinates)
        commands.last() = QStringLiteral("z");

    const QStringList start = firstCoordinates.split(QLatin1Char(','));
    double x = readNumber(start.value(0));
    double y = readNumber(start.value(1));
    for (int i = 1; i < commands.size(); ++i) {
        if (commands[i].startsWith(QLatin1Char('L')))
            commands[i] = shortLineTo(commands[i], x, y);
        else if (commands[i].startsWith(QLatin1Char('C')))
            commands[i] = shortCurveTo(commands[i], x, y);
    }
    // Comparing with the command as it is now (letter perhaps gone) drops every other letter of a
    // run, which keeps the rule simple and never joins two numbers.
    for (int i = 1; i + 1 < commands.size(); ++i) {
        QString& next = commands[i + 1];
        // For example "l-1,2", "l-3,4", "l-5,6" join to "l-1,2-3,4l-5,6": the second loses its
        // letter, so the third finds "-" instead of "l" and keeps its own.
        if (next.size() > 1 && next.at(0) == commands[i].at(0) && next.at(1) == QLatin1Char('-'))
            next.remove(0, 1);
    }
    // Pairs after an absolute "M" are read as absolute lines, so only a capital "L" may go:
    // "M5,5L-1,2" becomes "M5,5-1,2". It follows the loop because the loop compares against this
    // letter.
    if (commands.size() > 1 && commands[1].size() > 1 && commands[1].at(0) == QLatin1Char('L')
        && commands[1].at(1) == QLatin1Char('-'))
        commands[1].remove(0, 1);
    commands.first().replace(QLatin1String(",-"), QLatin1String("-"));
    return commands.join(QString());
}

QString pointsToPathCommands(const QString& points)
{
    const QStringList pieces = points.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList commands;
    for (int i = 0; i < pieces.size(); ++i)
        commands << (i == 0 ? QLatin1Char('M') : QLatin1Char('L')) + pieces[i];
    return commands.join(QLatin1Char(' '));
}

QString pointsToPathData(const QString& points)
{
    const QStringList pieces = points.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return QString();
    // Checked here because shortPathData would hand unknown shapes back as they are, and the
    // caller could not tell them from usable data.
    for (const QString& piece : pieces)
        if (!isPair(piece))
            return QString();
    // Closing is not allowed, since it would join the two ends of the line instead of leaving them
    // with caps. The points "0,0 10,0 10,5" become "M0,0H10V5".
    return shortPathData(pointsToPathCommands(points), false);
}
