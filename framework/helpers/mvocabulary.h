#pragma once
// The vocabularies of the story problems: first names with their pronouns, relatives, weekdays, length
// units, unit pairs, currencies and grocery items. Each routine picks one row with one draw,
// programRand() % rows; the row order is part of the draw contract.
#include "foundation/text/cstring.h"

struct MPersonName
{
    const char* name;
    bool female;
};

struct MCurrency
{
    const char* place; // with "the" where the story sentences need it
    const char* currency;
    const char* currencies;
    double perDollar; // units of the currency for one dollar
};

struct MGroceryItem
{
    const char* item;
    const char* items;
    const char* unit;
    const char* units;
    double unitPrice; // dollars for one unit
};

constexpr int kPersonNameCount = 86; // 45 female, 41 male
constexpr int kRelativeCount = 8;
constexpr int kWeekdayCount = 5;
constexpr int kLengthUnitCount = 7;
constexpr int kUnitPairCount = 4;
constexpr int kCurrencyCount = 40;
constexpr int kGroceryItemCount = 57;

const MPersonName& personNameRow(int i); // i in 0 ... kPersonNameCount - 1
const MCurrency& currencyRow(int i);
const MGroceryItem& groceryItemRow(int i);

// A name with "she" and "her", or "he" and "his".
void randomPersonName(CString& name, CString& subjectPronoun, CString& possessivePronoun);
// A name other than avoid (exact comparison), drawn again while equal.
CString firstNameAt(const CString& avoid);
void randomRelative(CString& relative, CString& subjectPronoun, CString& possessivePronoun);
CString randomWeekday();
CString randomLengthUnit();
// A larger unit, a smaller one and how many of the smaller make one of the larger.
void randomUnitPair(CString& larger, CString& smaller, double& factor);
void randomCurrency(CString& place, CString& currency, CString& currencies, double& perDollar);
void randomGroceryItem(CString& item, CString& items, CString& unit, CString& units, double& unitPrice);
