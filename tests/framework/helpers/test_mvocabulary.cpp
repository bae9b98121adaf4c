/*
 * Checks the word tables behind the random names, currencies, groceries and units, and the pickers
 * that draw rows from them. A picker takes its draw modulo the table's row count, so fixed seeds
 * lead to known rows; the name picker that avoids a given name may draw again. Because of the
 * modulo, adding, removing or moving rows can change what the fixed seeds give, and the expected
 * words must then change too.
 */
#include "framework/helpers/mvocabulary.h"

#include "drawprobe.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace test_mvocabulary {

TEST(Vocabulary, FirstNamesAreDistinctWithTheirGenders)
{
    std::set<std::string> names;
    int female = 0;
    for (int i = 0; i < kPersonNameCount; ++i) {
        const MPersonName& row = personNameRow(i);
        // A repeated name would collapse in the set and leave it smaller than the table.
        names.insert(row.name);
        female += row.female;
        EXPECT_GE(std::string(row.name).size(), 2u);
        EXPECT_TRUE(row.name[0] >= 'A' && row.name[0] <= 'Z') << row.name;
    }
    EXPECT_EQ(names.size(), size_t(kPersonNameCount));
    EXPECT_EQ(female, 45);
}

TEST(Vocabulary, PersonNamesCarryTheirPronouns)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        DrawProbe probe(seed);
        CString name, subject, possessive;
        randomPersonName(name, subject, possessive);
        EXPECT_EQ(probe.draws(), 1);
        // Starting the same seed again repeats the picker's draw, which gives the row that its
        // three words must come from.
        seedRandom(seed);
        const MPersonName& row = personNameRow(programRand() % kPersonNameCount);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(subject, row.female ? "she" : "he");
        EXPECT_EQ(possessive, row.female ? "her" : "his");
    }
}

TEST(Vocabulary, FirstNameAtAvoidsItsName)
{
    const CString first = personNameRow(0).name;
    bool redrew = false;
    // A draw equal to the avoided name is thrown away and made again. One row among many comes up
    // rarely, so many seeds are tried to see it happen.
    for (unsigned seed = 1; seed <= 600; ++seed) {
        DrawProbe probe(seed);
        EXPECT_NE(firstNameAt(first), first);
        redrew = redrew || probe.draws() > 1;
    }
    EXPECT_TRUE(redrew) << "some seed must draw the avoided name first";
    DrawProbe probe(1);
    // A name outside the table cannot be drawn, so one draw is enough.
    firstNameAt("Nobody");
    EXPECT_EQ(probe.draws(), 1);
}

TEST(Vocabulary, DrawnRows)
{
    // Seed 1 draws 41 first: 41 % 40 = 1.
    DrawProbe probe(1);
    CString place, currency, currencies;
    double perDollar = 0;
    randomCurrency(place, currency, currencies, perDollar);
    EXPECT_EQ(place, "Japan");
    EXPECT_EQ(currency, "Yen");
    EXPECT_EQ(currencies, "Yen");
    EXPECT_EQ(perDollar, 117.423);
    EXPECT_EQ(probe.draws(), 1);

    // Seed 33 draws 146 first: 146 % 57 = 32.
    probe.restart(33);
    CString item, items, unit, units;
    double price = 0;
    randomGroceryItem(item, items, unit, units, price);
    EXPECT_EQ(item, "kiwi fruit");
    EXPECT_EQ(items, "kiwi fruit");
    EXPECT_EQ(unit, "kiwi");
    EXPECT_EQ(units, "kiwi");
    EXPECT_EQ(price, 0.5);
    EXPECT_EQ(probe.draws(), 1);

    // 41 % 8 = 1, 41 % 5 = 1, 41 % 7 = 6, 41 % 4 = 1.
    probe.restart(1);
    CString relative, subject, possessive;
    randomRelative(relative, subject, possessive);
    EXPECT_EQ(relative, "mother");
    EXPECT_EQ(subject, "she");
    EXPECT_EQ(possessive, "her");
    probe.restart(1);
    EXPECT_EQ(randomWeekday(), "Tuesday");
    probe.restart(1);
    EXPECT_EQ(randomLengthUnit(), "mi");
    probe.restart(1);
    CString larger, smaller;
    double factor = 0;
    randomUnitPair(larger, smaller, factor);
    EXPECT_EQ(larger, "yd");
    EXPECT_EQ(smaller, "ft");
    EXPECT_EQ(factor, 3);
    // Counts from the last restart only, so this covers the unit pair alone.
    EXPECT_EQ(probe.draws(), 1);
}

TEST(Vocabulary, TablesAreWhole)
{
    for (int i = 0; i < kCurrencyCount; ++i) {
        EXPECT_GT(currencyRow(i).perDollar, 0) << i;
        EXPECT_NE(std::string(currencyRow(i).place), "") << i;
    }
    // Rows count from 0, so 39 is the last of 40. Checking its content shows up a row lost or
    // added earlier in the table.
    EXPECT_EQ(std::string(currencyRow(39).place), "Kuwait");
    for (int i = 0; i < kGroceryItemCount; ++i) {
        const MGroceryItem& row = groceryItemRow(i);
        EXPECT_GT(row.unitPrice, 0) << i;
        EXPECT_EQ(std::string(row.item).find("seedlees"), std::string::npos) << row.item;
    }
    EXPECT_EQ(std::string(groceryItemRow(56).item), "jar of crushed ginger");
}

} // namespace test_mvocabulary
