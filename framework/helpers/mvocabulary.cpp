/*
 * Holds fixed word tables for story problems and hands out random rows from them. A draw is
 * reduced modulo the row count and used directly as an index, so programRand has to return zero or
 * more. The words, pronouns and figures of one call come from a single row and therefore agree
 * with each other. Adding, removing or moving a row changes what a given random sequence produces,
 * and the row counts declared in the header have to change with the tables.
 */
#include "framework/helpers/mvocabulary.h"

#include "foundation/numbers/mrandom.h"

namespace {

// The female flag decides the pronouns, not the position: the rows alternate at first, but the
// last four are all female. A table shorter than kPersonNameCount would still compile and leave
// rows with a null name for a draw to hit, so the count and the rows must be changed together.
const MPersonName kNames[kPersonNameCount] = {
    {"Anna", true},
    {"Adam", false},
    {"Beth", true},
    {"Ben", false},
    {"Chloe", true},
    {"Carl", false},
    {"Dana", true},
    {"Dan", false},
    {"Ella", true},
    {"Eric", false},
    {"Fiona", true},
    {"Fred", false},
    {"Grace", true},
    {"Gary", false},
    {"Hannah", true},
    {"Henry", false},
    {"Ivy", true},
    {"Ian", false},
    {"Jade", true},
    {"Jack", false},
    {"Kate", true},
    {"Kevin", false},
    {"Lily", true},
    {"Leo", false},
    {"Maya", true},
    {"Mark", false},
    {"Nora", true},
    {"Nick", false},
    {"Olivia", true},
    {"Owen", false},
    {"Paige", true},
    {"Paul", false},
    {"Rose", true},
    {"Ryan", false},
    {"Sara", true},
    {"Sam", false},
    {"Tara", true},
    {"Tom", false},
    {"Vera", true},
    {"Victor", false},
    {"Wendy", true},
    {"Will", false},
    {"Zoe", true},
    {"Zack", false},
    {"Amy", true},
    {"Alex", false},
    {"Claire", true},
    {"Brian", false},
    {"Emma", true},
    {"Colin", false},
    {"Holly", true},
    {"Derek", false},
    {"Julia", true},
    {"Evan", false},
    {"Laura", true},
    {"Frank", false},
    {"Megan", true},
    {"Greg", false},
    {"Nina", true},
    {"Jake", false},
    {"Ruby", true},
    {"Luke", false},
    {"Sophie", true},
    {"Matt", false},
    {"Tessa", true},
    {"Neil", false},
    {"Abby", true},
    {"Oscar", false},
    {"Lucy", true},
    {"Pete", false},
    {"Molly", true},
    {"Scott", false},
    {"Erin", true},
    {"Kofi", false},
    {"Alice", true},
    {"Kwame", false},
    {"Jenny", true},
    {"Yaw", false},
    {"Ama", true},
    {"Chidi", false},
    {"Adjoa", true},
    {"Tunde", false},
    {"Efua", true},
    {"Ngozi", true},
    {"Amara", true},
    {"Kemi", true},
};

// A relative's word with the flag that picks its pronouns. The word alone is not enough, since one
// word may stand for either.
struct MRelative
{
    const char* relative;
    bool female;
};

// "cousin" is listed twice on purpose of its flag: one row leads to "he" and "his", the other to
// "she" and "her". Merging them would fix the pronouns of every cousin and shift the later rows.
// As it stands, two rows in eight give a cousin.
const MRelative kRelatives[kRelativeCount] = {
    {"father", false},
    {"mother", true},
    {"cousin", false},
    {"cousin", true},
    {"aunt", true},
    {"uncle", false},
    {"grandmother", true},
    {"grandfather", false},
};

// Working days alone, so a story that draws a day does not land on a weekend.
const char* const kWeekdays[kWeekdayCount] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday"};

// Metric and US units share one table, and a draw picks a unit by itself. Two separate draws may
// repeat a unit or mix the systems; units that must convert into each other come from kUnitPairs.
const char* const kLengthUnits[kLengthUnitCount] = {"cm", "m", "km", "in", "ft", "yd", "mi"};

// Two units of one system and their ratio, kept in one row so that a drawn pair converts exactly.
struct MUnitPair
{
    const char* larger;
    const char* smaller;
    double factor;
};

// The factor multiplies a length in the larger unit to give the smaller: 3 ft times 12 is 36 in,
// and 5 m times 100 is 500 cm. Swapping the two names of a row would require the reciprocal. "mm"
// occurs here but not among the single length units.
const MUnitPair kUnitPairs[kUnitPairCount] = {
    {"ft", "in", 12},
    {"yd", "ft", 3},
    {"cm", "mm", 10},
    {"m", "cm", 100},
};

// Amounts in dollars are multiplied by the rate: 10 dollars at 117.423 are 1174.23 yen. Several
// rows share a currency word with different rates, such as the peso at 11.137, 3.1038 and 48.4125,
// so the place is what tells rows apart. Where singular and plural are the same word it is still
// written twice, because callers receive both forms. The rates are constants, so a story gives the
// same result whenever it is worked out.
const MCurrency kCurrencies[kCurrencyCount] = {
    {"Europe", "Euro", "Euros", 0.761863},
    {"Japan", "Yen", "Yen", 117.423},
    {"India", "Rupee", "Rupees", 44.17},
    {"South Africa", "Rand", "Rand", 7.36855},
    {"Algeria", "Dinar", "Dinars", 71.2145},
    {"Thailand", "Baht", "Baht", 32.9493},
    {"Turkey", "New Lira", "New Lira", 1.419},
    {"the United Arab Emirates", "Dirham", "Dirhams", 3.67202},
    {"central Africa", "Franc CFA", "Franc CFA", 499.837},
    {"the eastern Caribbean islands", "Eastern Caribbean Dollar", "Eastern Caribbean Dollars", 2.67},
    {"Zambia", "Kwacha", "Kwacha", 4215},
    {"Sweden", "Kronor", "Kronor", 7.08712},
    {"South Korea", "Won", "Won", 947.233},
    {"Saudi Arabia", "Riyal", "Riyals", 3.74908},
    {"Russia", "Ruble", "Rubles", 26.229},
    {"Peru", "Nuevo Sole", "Nuevos Soles", 3.1847},
    {"Mexico", "Peso", "Pesos", 11.137},
    {"Kenya", "Shilling", "Shillings", 69.651},
    {"Switzerland", "Franc", "Francs", 1.22915},
    {"Albania", "Leke", "Leke", 95.5595},
    {"Argentina", "Peso", "Pesos", 3.1038},
    {"Croatia", "Kuna", "Kuna", 5.60488},
    {"Hungary", "Forint", "Forint", 191.207},
    {"Iceland", "Kronur", "Kronur", 67.1601},
    {"Indonesia", "Rupiah", "Rupiahs", 9212.18},
    {"Jordan", "Dinar", "Dinars", 0.708497},
    {"Malaysia", "Ringgit", "Ringgits", 3.50729},
    {"Oman", "Rial", "Rials", 0.385},
    {"the Philippines", "Peso", "Pesos", 48.4125},
    {"Poland", "Zlotych", "Zlotych", 2.95112},
    {"Moldova", "Lei", "Lei", 12.715},
    {"Tajikistan", "Somoni", "Somoni", 3.2138},
    {"Western Samoa", "Tala", "Tala", 2.75482},
    {"Uganda", "Shilling", "Shillings", 1760},
    {"Tonga", "Pa'anga", "Pa'anga", 2.06186},
    {"Egypt", "Pound", "Pounds", 5.70338},
    {"China", "Yuan", "Yuan", 7.739},
    {"Angola", "Kwanza", "Kwanza", 79.7649},
    {"Bolivia", "Boliviano", "Bolivianos", 7.9962},
    {"Kuwait", "Dinar", "Dinars", 0.28908},
};

// The first two columns name the goods in full, the next two give the short word for counting
// them: a "bag of potatoes" is counted in "bags", a "seedless watermelon" in "watermelons". The
// plural falls on the counted noun, hence "bags of potatoes". The price belongs to one such unit,
// so 3 bags at 1.49 cost 4.47. Goods without a separate plural, such as star fruit, repeat the
// word so that no column is null.
const MGroceryItem kGroceries[kGroceryItemCount] = {
    {"banana", "bananas", "banana", "bananas", 0.29},
    {"bag of potatoes", "bags of potatoes", "bag", "bags", 1.49},
    {"turnip", "turnips", "turnip", "turnips", 0.49},
    {"package of strawberries", "packages of strawberries", "package", "packages", 2.89},
    {"avocado", "avocados", "avocado", "avocados", 1.49},
    {"bunch of asparagus", "bunches of asparagus", "bunch", "bunches", 2.49},
    {"head of cabbage", "heads of cabbage", "head", "heads", 0.89},
    {"bag of carrots", "bags of carrots", "bag", "bags", 3.39},
    {"mango", "mangos", "mango", "mangos", 0.89},
    {"cantaloupe", "cantaloupes", "cantaloupe", "cantaloupes", 2.49},
    {"seedless watermelon", "seedless watermelons", "watermelon", "watermelons", 1.89},
    {"nectarine", "nectarines", "nectarine", "nectarines", 0.79},
    {"bag of yellow onions", "bags of yellow onions", "bag", "bags", 1.89},
    {"peach", "peaches", "peach", "peaches", 0.69},
    {"plum", "plums", "plum", "plums", 0.79},
    {"red potato", "red potatoes", "potato", "potatoes", 0.45},
    {"yellow potato", "yellow potatoes", "potato", "potatoes", 0.45},
    {"Fuji apple", "Fuji apples", "apple", "apples", 0.69},
    {"blood orange", "blood oranges", "orange", "oranges", 0.99},
    {"red pear", "red pears", "pear", "pears", 0.99},
    {"bag of radishes", "bags of radishes", "bag", "bags", 1.99},
    {"honey tangerine", "honey tangerines", "tangerine", "tangerines", 0.69},
    {"package of blackberries", "packages of blackberries", "package", "packages", 2.99},
    {"package of blueberries", "packages of blueberries", "package", "packages", 2.99},
    {"package of raspberries", "packages of raspberries", "package", "packages", 2.99},
    {"bunch of seedless black grapes", "bunches of seedless black grapes", "bunch", "bunches", 2.49},
    {"bunch of seedless green grapes", "bunches of seedless green grapes", "bunch", "bunches", 2.49},
    {"bunch of seedless red grapes", "bunches of seedless red grapes", "bunch", "bunches", 2.49},
    {"honeydew melon", "honeydew melons", "honeydew", "honeydews", 3.99},
    {"golden delicious apple", "golden delicious apples", "apple", "apples", 0.59},
    {"fruit basket", "fruit baskets", "basket", "baskets", 29.99},
    {"fruit platter", "fruit platters", "platter", "platters", 19.99},
    {"kiwi fruit", "kiwi fruit", "kiwi", "kiwi", 0.50},
    {"lemon", "lemons", "lemon", "lemons", 0.50},
    {"lime", "limes", "lime", "limes", 0.33},
    {"papaya", "papayas", "papaya", "papayas", 2.99},
    {"Anjou pear", "Anjou pears", "pear", "pears", 0.79},
    {"Bosc pear", "Bosc pears", "pear", "pears", 0.79},
    {"pineapple", "pineapples", "pineapple", "pineapples", 3.99},
    {"can of pineapple chunks", "cans of pineapple chunks", "can", "cans", 1.69},
    {"plantain", "plantains", "plantain", "plantains", 0.49},
    {"star fruit", "star fruit", "star fruit", "star fruit", 1.99},
    {"package of cherry tomatoes", "packages of cherry tomatoes", "package", "packages", 2.99},
    {"package of grape tomatoes", "packages of grape tomatoes", "package", "packages", 2.50},
    {"jar of sun-dried tomatoes", "jars of sun-dried tomatoes", "jar", "jars", 4.49},
    {"tub of dried blueberries", "tubs of dried blueberries", "tub", "tubs", 7.99},
    {"container of dried cherries", "containers of dried cherries", "container", "containers", 6.99},
    {"tub of dried cranberries", "tubs of dried cranberries", "tub", "tubs", 3.99},
    {"package of fresh chives", "packages of fresh chives", "package", "packages", 1.99},
    {"bunch of fennel", "bunches of fennel", "bunch", "bunches", 2.29},
    {"bulb of garlic", "bulbs of garlic", "bulb", "bulbs", 0.39},
    {"bulb of elephant garlic", "bulbs of elephant garlic", "bulb", "bulbs", 1.99},
    {"bulb of jumbo garlic", "bulbs of jumbo garlic", "bulb", "bulbs", 0.99},
    {"package of basil", "packages of basil", "package", "packages", 2.99},
    {"bunch of cilantro", "bunches of cilantro", "bunch", "bunches", 1.59},
    {"package of shallots", "packages of shallots", "package", "packages", 3.99},
    {"jar of crushed ginger", "jars of crushed ginger", "jar", "jars", 1.99},
};

// Redraws of firstNameAt: every name but one passes, so the bound is never met in practice.
constexpr int kMaxNameDraws = 10000;

// Shared by names and relatives so that both use the same pair of words. "her" is the possessive
// form here; the object form "him" is not provided.
void setPronouns(bool female, CString& subjectPronoun, CString& possessivePronoun)
{
    subjectPronoun = female ? "she" : "he";
    possessivePronoun = female ? "her" : "his";
}

} // namespace

// The index is used unchecked, so the caller keeps it in range. The reference points into the
// constant table and stays valid for the whole run.
const MPersonName& personNameRow(int i)
{
    return kNames[i];
}

// Unchecked as well: i has to lie in 0 ... kCurrencyCount - 1. Reading a row this way makes no
// draw, so it leaves the random sequence where it was.
const MCurrency& currencyRow(int i)
{
    return kCurrencies[i];
}

// Unchecked as well: i has to lie in 0 ... kGroceryItemCount - 1. A fixed index gives the same
// goods each time, without a draw.
const MGroceryItem& groceryItemRow(int i)
{
    return kGroceries[i];
}

// Name and pronouns are taken from the same row after one draw. Drawing them separately could pair
// "Adam" with "she".
void randomPersonName(CString& name, CString& subjectPronoun, CString& possessivePronoun)
{
    const MPersonName& row = kNames[programRand() % kPersonNameCount];
    name = row.name;
    setPronouns(row.female, subjectPronoun, possessivePronoun);
}

// The number of draws varies: one, plus one more for each time the avoided name comes up. A text
// that is not in the table, such as an empty one, avoids nothing and costs a single draw.
CString firstNameAt(const CString& avoid)
{
    int i = programRand() % kPersonNameCount;
    for (int attempt = 0; attempt < kMaxNameDraws && avoid == kNames[i].name; ++attempt)
        i = programRand() % kPersonNameCount;
    // Reached with a match when the bounded loop ran out. The next row holds a different name, and
    // the modulo takes the last row, 85, back to 0, so the result still differs from avoid.
    if (avoid == kNames[i].name)
        i = (i + 1) % kPersonNameCount;
    return CString(kNames[i].name);
}

// Works like randomPersonName on the table of relatives. The relative is a bare word without "his"
// or "her" before it.
void randomRelative(CString& relative, CString& subjectPronoun, CString& possessivePronoun)
{
    const MRelative& row = kRelatives[programRand() % kRelativeCount];
    relative = row.relative;
    setPronouns(row.female, subjectPronoun, possessivePronoun);
}

CString randomWeekday()
{
    return CString(kWeekdays[programRand() % kWeekdayCount]);
}

CString randomLengthUnit()
{
    return CString(kLengthUnits[programRand() % kLengthUnitCount]);
}

// One draw fills all three outputs, so the factor belongs to the two units returned with it.
void randomUnitPair(CString& larger, CString& smaller, double& factor)
{
    const MUnitPair& row = kUnitPairs[programRand() % kUnitPairCount];
    larger = row.larger;
    smaller = row.smaller;
    factor = row.factor;
}

// The place has to be used along with the currency word, because that word may belong to several
// rows with other rates.
void randomCurrency(CString& place, CString& currency, CString& currencies, double& perDollar)
{
    const MCurrency& row = kCurrencies[programRand() % kCurrencyCount];
    place = row.place;
    currency = row.currency;
    currencies = row.currencies;
    perDollar = row.perDollar;
}

// The full name and the counting word are returned side by side, so a sentence can introduce "bags
// of carrots" and then ask for the price of one "bag".
void randomGroceryItem(CString& item, CString& items, CString& unit, CString& units, double& unitPrice)
{
    const MGroceryItem& row = kGroceries[programRand() % kGroceryItemCount];
    item = row.item;
    items = row.items;
    unit = row.unit;
    units = row.units;
    unitPrice = row.unitPrice;
}
