// The catalogue of real-world model sets: each a recipe of a true model, ranges, rounding steps,
// noise and texts, from which fresh data are generated for every question.
#include "Common/statistics/mrealworldscatterplotdata.h"

#include "foundation/numbers/mnumeric.h"
#include "foundation/numbers/mrandom.h"
#include "foundation/text/mnumberdisplay.h"
#include "foundation/text/mtextutil.h"
#include "notation/mmathobject.h"
#include "objects/mbinaryrelation.h"

#include <QMutex>
#include <QRegularExpression>

#include <cmath>

namespace {

// The spaces at the edges of each fragment are part of the text, because the sentence lambda in
// runBuilder joins the pieces without adding any. With the crop row the result reads "The crop
// yield can be described by the equation ", the equation, " where ", x, " is the year and ", y,
// and the closing text.
struct Sentence
{
    // Holds a %s in the intros of 107, 205 and 301 and in the model sentence of 108. runBuilder
    // formats it for exactly those sets, so a placeholder added to another row would be shown as
    // it stands.
    const char* before; // ... the equation ... " where " x
    const char* middle; // ... y
    // Holds a %s just in the model sentence of 108, where the possessive goes. The middle fragment
    // is never formatted, so it can't take a placeholder.
    const char* after;
};

// Rows of kRecipes fill this struct by position, so the order of the fields is the order of the
// values in every row. A number field inserted in the middle would shift the later numbers with no
// complaint from the compiler. The formula of the true model isn't here: it sits in the switch of
// runBuilder, and a new set needs both.
struct Recipe
{
    // Two numbers in one row, such as 101 and 201, share every text and parameter, and they share
    // a case label in runBuilder as well. Both numbers have to appear there, or the second ends in
    // the default branch and fails.
    int ids[2]; // the set numbers served (0 when one)
    const char* titles[5];
    const char* questions[3];
    // Has to agree with the placeholder in questions[2]: true needs %s, false needs %g. A mismatch
    // would hand a double to %s or a pointer to %g, which is undefined behaviour, and the format
    // warning that could catch it is switched off below.
    bool inverseAsText; // question 3 takes formatDecimal(inverseY) through %s
    // With null, runBuilder leaves slopeMeaning untouched. Curved models may still have a text
    // here: 103, 104 and 205 do, while 202, 203, 206, 207, 301, 303 and 304 don't.
    const char* slope; // null: no slope meaning
    const char* intercept;
    const char* wrong[4];
    Sentence intro;
    const char* dataIntro;
    Sentence model;
    // Parameters.
    double dataLow, dataHigh, extraLow, extraHigh, solutionLow, solutionHigh;
    // The steps must match the wording of the questions. answerStep belongs to the first two and
    // solutionStep to the third: the height row has 0.1 for "nearest tenth" of a pound and 0.01
    // for "nearest hundredth" of a foot. Changing a step means changing the sentence too. The
    // noise is a percentage, from 1 up to 70 in the table.
    double xStep, answerStep, solutionStep, noise;
    bool fitX, fitY;
    // Five for 104 and 204, three in the other rows. The marriage model is a small difference
    // between terms in the hundreds of millions, so its results react strongly to small changes in
    // the coefficients.
    int coefficientDigits;
    // Is 1 for nickels, winning chances and championships (108, 109 and 207) and 0 in the
    // remaining rows.
    double yStep;
    // Two in most rows, one for the nickels of 108, and three for the race times of 202 and 206.
    int inverseYDigits;
    // Is 1 for 109 and 207, whose third question starts from a whole percentage or a whole number
    // of championships, and 0 elsewhere.
    double inverseYStep;
};

// clang-format off
const Recipe kRecipes[] = {
    {{101, 201}, {"Height vs Weight", "Height (feet)", "Weight (pounds)", "Height (ft)", "Weight (lbs)"},
     {"Using this model, what would be the weight of someone who is %g ft tall?  Round your answer to the nearest tenth.",
      "According to the model, what would be the weight of someone who is %g ft tall?  Round your answer to the nearest tenth.",
      "What height corresponds to a weight of %g pounds?  Round your answer to the nearest hundredth."}, false,
     "The number of pounds heavier an adult one foot taller would weigh", "The weight of an adult zero feet tall",
     {"The height of an adult weighing zero pounds", "The average number of pounds per foot tall",
      "The maximum weight of an adult", "The number of adults in the sample"},
     {"The height and weight of adults can be related by the equation ", " is height in feet and ", " is weight in pounds."},
     "The height and weight of several adults were recorded:",
     {"It was discovered that this can be modeled by the equation ", " is height in feet and ", " is weight in pounds."},
     4.5, 6.5, 6.5, 7.5, 1.75, 9, 0.05, 0.1, 0.01, 2, true, true, 3, 0, 2, 0},
    {{102, 0}, {"Flight Distance vs Cost", "Distance (miles)", "Cost ($)", "Miles", "Cost ($)"},
     {"Using this model, what would be the cost of a flight that travels %g miles?  Round your answer to the nearest dollar.",
      "According to the model, how much would a %g-mile flight cost?  Round your answer to the nearest dollar.",
      "What distance corresponds to a cost of $%s?  Round your answer to the nearest mile."}, true,
     "The additional cost for each additional mile", "The cost of a flight that doesn't go anywhere",
     {"The distance you can go for free", "The average cost per mile", "The distance of the shortest flight",
      "The rate at which prices change"},
     {"The cost of a flight is related to the length of the flight by ", " is distance in miles and ", " is cost in dollars."},
     "The cost of a flight is related to the distance traveled:",
     {"This can be modeled by the equation ", " is distance in miles and ", " is cost in dollars."},
     200, 2500, 3000, 5000, 0, 6000, 25, 1, 1, 10, false, false, 3, 0, 2, 0},
    {{103, 302}, {"GDP Per Capita vs Corruption", "Corruption Score", "GDP Per Capita ($)", "Corruption Score", "GDP Per Capita ($)"},
     {"According to the model, what would be the GDP per capita of a country with a corruption score of %g?  Round your answer to the nearest dollar.",
      "Using this model, a country with a corruption score of %g would have what GDP per capita?  Round your answer to the nearest dollar.",
      "A GDP per capita of $%s corresponds to what corruption score, according to the model?  Round your answer to the nearest whole number."}, true,
     "The increase in GDP per capita for every increase of one in corruption score",
     "The GDP per capita of a country with a corruption score of zero",
     {"The corruption score needed for a GDP per capita of zero", "The GDP per capita of the country with the lowest corruption score",
      "The average GDP per capita for every point in the corruption score", "The GDP per capita necessary to decrease the corruption score by one"},
     {"Economists have found that the amount of corruption in a country's government is correlated to the gross domestic product (GDP) per capita of that country.  This can be modeled by ",
      " is the corruption score and ",
      " is GDP per capita in dollars.  Corruption scores range from 0 to 100 with 0 being highly corrupt and 100 being least corrupt."},
     "Economists have found that the amount of corruption in a country is correlated to the productivity of that country.  Productivity is measured by gross domestic product (GDP) per capita.  Corruption is measured on a scale from 0 to 100 with 0 being highly corrupt and 100 being least corrupt:",
     {"This can be modeled by the equation ", " is the corruption score and ", " is GDP per capita in dollars."},
     15, 70, 75, 100, 0, 100, 1, 1, 1, 15, false, false, 3, 0, 2, 0},
    {{104, 204}, {"Las Vegas Marriage Licenses Issued by Year", "Year", "Marriage Licenses", "Year", "Marriage Licenses"},
     {"According to the model, how many marriage licenses were issued in %g?  Round your answer to the nearest hundred.",
      "Using this model, how many marriage licenses would you expect to be issued in %g?  Round your answer to the nearest hundred.",
      "According to the model, in what year did Clark County issue %s marriage licenses?  Disregard years before 1990.  Round your answer to the nearest year."}, true,
     "The change in the number of marriage licenses issued each year", "The number of marriage licenses issued in the year 0",
     {"The number of marriage licenses issued in the year 2000", "The average number of marriage licenses issued each year",
      "The maximum number of marriage licenses issued", "The marriage rate for the year"},
     {"The number of marriage licenses issued by Clark County Nevada, the county where Las Vegas is located, has been decreasing since the year 2000.  This can be modeled by ",
      " is the year and ", " is the number of marriage licenses issued."},
     "The number of marriage licenses issued by Clark County Nevada, the county where Las Vegas is located, has been decreasing since the year 2000:",
     {"This can be modeled by the equation ", " is the year and ", " is the number of marriage licenses issued."},
     2000, 2014, 2016, 2024, 1990, 2040, 1, 100, 1, 2, true, true, 5, 0, 2, 0},
    {{105, 0}, {"Electricity Consumed vs Temperature", "Temperature (°F)", "Electricity (kWh)", "Temperature (°F)", "Electricity (kWh)"},
     {"Using the model, how much electricity would be consumed if the average daily temperature was %g°F?  Round your answer to the nearest kilowatt-hour.",
      "According to the model, how much electricity would be consumed if the average daily temperature was %g°F?  Round your answer to the nearest kilowatt-hour.",
      "What temperature would it need to reach in order for %g kWh to be consumed?  Round your answer to the nearest degree."}, false,
     "The additional electricity consumption for each additional degree Fahrenheit",
     "The average electricity consumption for a daily average temperature of 0°F",
     {"The electricity consumption for a daily average temperature of 50°F", "The minimum amount of electricity consumed",
      "The average amount of electricity consumed for each degree Fahrenheit", "The change in temperature for each increase in electricity consumption"},
     {"The average amount of electricity consumed by a household in a day is strongly correlated to the average daily temperature for that day.  This relationship is given by ",
      " is the temperature in °F and ", " is the amount of electricity consumed in kilowatt-hours (kWh)."},
     "Households consume much more electricity when the weather is warmer:",
     {"This can be modeled by the equation ", " is the average daily temperature in °F and ",
      " is the average amount of electricity consumed in kilowatt-hours (kWh)."},
     55, 85, 90, 105, 45, 120, 1, 1, 1, 2, true, true, 3, 0, 2, 0},
    // Pressures of 920 to 1010 are millibars, not kilopascals (1 kPa = 10 mb).
    {{106, 0}, {"Hurricane Air Pressure vs Wind Speed", "Air Pressure (mb)", "Wind Speed (knots)", "Air Pressure (mb)", "Wind Speed (knots)"},
     {"Using the model, what would be the wind speed of a hurricane with an air pressure of %g mb?  Round your answer to the nearest knot.",
      "According to the model, a hurricane with an air pressure of %g mb would have what wind speed?  Round your answer to the nearest knot.",
      "The model indicates that a wind speed of %g knots is associated with what air pressure?  Round your answer to the nearest millibar."}, false,
     "The change in wind speed for every 1 mb increase in air pressure", "The wind speed of a hurricane with an air pressure of 0 mb",
     {"The change in wind speed for every hour", "The air pressure at sea level",
      "The average wind speed for every 1 mb of air pressure", "The wind speed of a hurricane with an air pressure of 1000 mb"},
     {"There is a close relationship between the air pressure inside a hurricane and its maximum sustained wind speed: ",
      " is the air pressure in millibars (mb) and ", " is the wind speed in knots (nautical miles per hour)."},
     "The Hurricane Hunters took the following measurements from a hurricane over several days as it developed:",
     {"They found that the air pressure and wind speed are related in the following way: ",
      " is the air pressure in millibars (mb) and ", " is the maximum sustained wind speed in knots (nautical miles per hour)."},
     920, 1010, 860, 900, 850, 1020, 1, 1, 1, 8, true, true, 3, 0, 2, 0},
    {{107, 0}, {"Crop Yield", "Year", "Yield (kg/hectare)", "Year", "Yield (kg/hectare)"},
     {"According to the model, what was the crop yield in %g?  Round your answer to the nearest whole number.",
      "Assuming that this trend continues, what crop yield is predicted for the year %g by the model?  Round your answer to the nearest whole number.",
      "The model indicates that a crop yield of %g kg/hectare was achieved in what year?  Round your answer to the nearest year."}, false,
     "The increase in crop yield every year", "The crop yield in year zero",
     {"The average crop yield", "The crop yield in 1960", "The number of years between an increase in crop yield of 270",
      "The crop yield for a given year"},
     {"Scientists have steadily increased the amount of grain that farms can produce each year.  The yield for farms in %s is given by ",
      " is the year and ", " is the grain yield in kilograms per hectare (kg/ha)."},
     "With the help of scientists, farmers in %s have been able to produce more and more grain per hectare each year.  Here are the crop yields for several years:",
     {"The crop yield can be described by the equation ", " is the year and ", " is the grain yield in kilograms per hectare (kg/ha)."},
     1960, 2010, 2020, 2040, 1950, 2050, 1, 1, 1, 10, true, true, 3, 0, 2, 0},
    {{108, 0}, {"Nickels in Sample vs Nickels Minted", "# Minted (100 million)", "# In Sample", "Minted (100 mill.)", "In Sample"},
     {"Using this model, in a sample of 1,000 nickels how many would you expect to be from a year in which %g hundred million were minted?  Round your answer to the nearest whole number.",
      "According to the model, how many nickels from a year in which %g hundred million were minted would you expect to find in a sample of 1,000?  Round your answer to the nearest whole number.",
      "A sample of 1,000 nickels contains %g from a particular year.  According to the model, how many would you expect to have been minted that year?  Round your answer to the nearest tenth of a hundred million."}, false,
     "The additional number of nickels from a particular year you'd expect to find in a sample of 1,000 for every additional hundred million minted",
     "Number of nickels in a sample of 1,000 from a year in which none were minted",
     {"Number of years in which no nickels were minted", "Number of nickels in a sample of 1,000 from year zero",
      "The additional number of nickels minted each year", "The number of nickels you would expect to find in a sample of 1,000 for every hundred million minted"},
     {"The number of nickels from a particular year found in a sample of 1,000 is related to the number of nickels that were minted that year.  This can be expressed as ",
      " is the number of nickels minted in a particular year in hundreds of millions and ", " is the number of nickels from that year in a sample of 1,000."},
     "%s collects coins.  Over a three-year period %s collected 1,000 nickels.  After organizing them by year, %s found that the number of nickels from a given year was related to the number minted that year:",
     {"%s discovered that this can be modeled by the equation ",
      " is the number of nickels minted in a particular year in hundreds of millions and ", " is the number of nickels from that year in %s sample."},
     3, 18, 20, 30, 1, 100, 0.1, 1, 0.1, 30, false, true, 3, 1, 1, 0},
    {{109, 0}, {"Basketball Tournament", "Rank", "Prob. of Winning 1st Game", "Rank", "Probability (%)"},
     {"According to the model, a school ranked #%g has what probability of winning their first game?  Round your answer to the nearest percent.",
      "Using this model, a school ranked #%g has what probability of winning their first game?  Round your answer to the nearest percent.",
      "Based on this model, a school with a %g%% chance of winning their first game would have what rank?  Round your answer to the nearest whole number."}, false,
     "Change in percent chance of winning first game for every change in rank",
     "The probability that the school ranked #0 will win their first game",
     {"Change in probability of winning for every game played", "Change in rank for every one percent change in probability of winning first game",
      "The probability that a school can beat a higher-ranked school", "100%"},
     {"The probability that a school wins their first game in the national college basketball tournament is related to the rank they have going into the tournament.  This can be expressed by the equation ",
      " is their rank (out of 16) and ", " is the percent chance they have of winning their first game."},
     "By examining past tournaments, it's possible to calculate the probability that a school wins their first game in the national college basketball tournament.",
     {"Each school's rank going into the tournament is a strong indicator of their likelihood of winning their first game.  This can be expressed as ",
      " is their rank (out of 16) and ", " is the percent chance they have of winning their first game."},
     1, 11, 12, 16, 1, 16, 1, 1, 1, 3, false, false, 3, 1, 2, 1},
    {{202, 0}, {"Age vs Marathon Time", "Age (years)", "Time (minutes)", "Age", "Time (minutes)"},
     {"Using this model, what would be the time for the fastest %g-year-old?  Round your answer to the nearest hundredth.",
      "According to the model, what would be the time for the fastest %g-year-old?  Round your answer to the nearest hundredth.",
      "What age(s) correspond to a time of %g minutes?  Round your answer(s) to the nearest tenth."}, false,
     nullptr, "The time it would take a newborn baby to run a marathon",
     {"The best marathon time for all ages combined", "The number of minutes longer for every year older",
      "The slowest possible marathon time for all ages", "The age of the fastest runner"},
     {"In the Marine Corps Marathon, the fastest time for runners of a certain age can be modeled using the equation ",
      " is the age and ", " is the number of minutes taken."},
     "The time for the fastest runner for their age in the Marine Corps Marathon is given for several ages:",
     {"This can be modeled by the equation ", " is the age and ", " is the number of minutes taken."},
     16, 60, 70, 95, 0, 120, 1, 0.01, 0.1, 2, false, true, 3, 0, 3, 0},
    {{203, 0}, {"Age vs Running Pace", "Age (years)", "Pace (minutes per mile)", "Age", "Pace (minutes per mile)"},
     {"Using this model, what would be the pace for the fastest %g-year-old woman?  Round your answer to the nearest hundredth.",
      "According to the model, what would be the pace for the fastest %g-year-old woman?  Round your answer to the nearest hundredth.",
      "What age(s) correspond to a pace of %g minutes?  Round your answer(s) to the nearest tenth."}, false,
     nullptr, "The running pace of a newborn baby",
     {"The average running pace of all runners", "The slowest running pace of all runners", "The number of miles in a 5k race",
      "The average amount by which the pace increases for every year older"},
     {"In the Race for Hope 5k, the running pace for the fastest female runner of a certain age can be modeled using the equation ",
      " is age and ", " is average pace in minutes per mile."},
     "The running pace for the fastest female runner for their age in the Race for Hope 5k is given for several ages:",
     {"This can be modeled by the equation ", " is age and ", " is average pace in minutes per mile."},
     16, 60, 70, 95, 0, 120, 1, 0.01, 0.1, 2, false, true, 3, 0, 2, 0},
    {{205, 0}, {"Crop Yield", "Year", "Yield (kg/hectare)", "Year", "Yield (kg/hectare)"},
     {"According to the model, what was the crop yield in %g?  Round your answer to the nearest whole number.",
      "Assuming that this trend continues, what crop yield is predicted for the year %g by the model?  Round your answer to the nearest whole number.",
      "The model indicates that a crop yield of %g kg/hectare was achieved in what year?  Round your answer to the nearest year."}, false,
     "The increase in crop yield every year", "The crop yield in year zero",
     {"The average crop yield", "The crop yield in 1960", "The number of years between an increase in crop yield of 270",
      "The crop yield for a given year"},
     {"Scientists have steadily increased the amount of grain that farms can produce each year.  The yield for farms in %s is given by ",
      " is the year and ", " is the grain yield in kilograms per hectare (kg/ha)."},
     "With the help of scientists, farmers in %s have been able to produce more grain each year on the same farms.  Here are the crop yields for several years:",
     {"The improvement in crop yield can be described by the equation ", " is the year and ", " is the grain yield in kilograms per hectare (kg/ha)."},
     1960, 2010, 2020, 2040, 1950, 2050, 1, 1, 1, 10, true, true, 3, 0, 2, 0},
    {{206, 0}, {"Age vs 8k Time", "Age (years)", "Time (minutes)", "Age", "Time (minutes)"},
     {"Using this model, what would be the time for the fastest %g-year-old?  Round your answer to the nearest hundredth.",
      "According to the model, what would be the time for the fastest %g-year-old?  Round your answer to the nearest hundredth.",
      "What age(s) correspond to a time of %g minutes?  Round your answer(s) to the nearest tenth."}, false,
     nullptr, "The time it would take a newborn baby to run an 8k",
     {"The best 8k time for all ages combined", "The number of minutes longer for every year older",
      "The slowest possible 8k time for all ages", "The age of the fastest runner"},
     {"In the Rockville Rotary Twilight Runfest 8k Race, the fastest time for runners of a certain age can be modeled using the equation ",
      " is the age and ", " is the number of minutes taken."},
     "The time for the fastest runner for their age in the Rockville Rotary Twilight Runfest 8k Race is given for several ages:",
     {"This can be modeled by the equation ", " is the age and ", " is the number of minutes taken."},
     10, 70, 75, 80, 0, 120, 1, 0.01, 0.1, 2, false, true, 3, 0, 3, 0},
    {{207, 0}, {"Appearances vs Times Winning Basketball Tournament", "Appearances", "Championships Won", "Appearances", "Championships Won"},
     {"According to the model, you would expect a school with %g appearances to have won how many championships?  Round your answer to the nearest whole number.",
      "Using this model, a school with %g appearances in the tournament would be expected to have won how many championships?  Round your answer to the nearest whole number.",
      "Based on this model, how many tournament appearances would you expect from a school that won %g championships?  Round your answer to the nearest whole number."}, false,
     nullptr, "The number of championships won by a school with zero tournament appearances",
     {"The number of schools that won zero championships", "The number of championships won by zero schools",
      "The increase in championships for every additional tournament appearance", "The number of appearances by a school that won zero championships"},
     {"The number of times that a school has won the national college basketball tournament is related to the number of times that the school has participated in the tournament.  This can be expressed as ",
      " is the number of appearances in the tournament and ", " is the number of championships they have won."},
     "The number of times that a school has won the national college basketball tournament is related to the number of times that the school has participated in the tournament.  Here is the data for several schools:",
     {"This relationship can be modeled by ", " is the number of appearances in the tournament and ", " is the number of championships they have won."},
     0, 50, 55, 65, 0, 90, 1, 1, 1, 70, true, false, 3, 1, 2, 1},
    {{301, 0}, {"Investment Value Over Time", "Year", "Value ($)", "Year", "Value ($)"},
     {"According to the model, what was the value of the investment after %g years?  Round your answer to the nearest dollar.",
      "Using the model, what will be the value of the investment after %g years?  Round your answer to the nearest dollar.",
      "According to the model, how long did it take the investment to be worth $%s?  Round your answer to the nearest tenth."}, true,
     nullptr, "The original amount invested",
     {"The average amount by which the investment increases each year", "The average annual interest rate",
      "The number of years until the investment triples", "The value of the investment after one year"},
     {"The value of %s's investment can be modeled by the equation ", " is the number of years invested and ", " is the value in dollars."},
     "Here is the value of %s's investment over time:",
     {"This can be modeled by the equation ", " is the number of years and ", " is the value in dollars."},
     1, 20, 25, 30, 0, 60, 1, 1, 0.1, 6, false, true, 3, 0, 2, 0},
    {{303, 0}, {"Decline of Chesapeake Bay Oysters", "Years since 1900", "Oysters (metric tons)", "Years since 1900", "Oysters (metric tons)"},
     {"Using this model, how many metric tons of oysters were harvested in %g?  Round your answer to the nearest tenth.",
      "According to the model, how many metric tons of oysters were harvested in %g?  Round your answer to the nearest tenth.",
      "The model indicates that %s metric tons of oysters were harvested in what year?  Round your answer to the nearest year."}, true,
     nullptr, "The amount of oysters harvested in 1900",
     {"The amount of oysters harvested in year 0", "The rate at which the oyster harvested declined each year",
      "The average number of oysters harvested each year", "The number of years since 1900"},
     {"The oyster population of the Chesapeake Bay has been in decline for over 100 years.  This can be expressed by the equation ",
      " is the number of years since 1900 and ", " is the amount of oysters harvested in metric tons."},
     "The National Oceanic and Atmospheric Administration tracks the amount of oysters harvested from the Chesapeake Bay each year:",
     {"This can be modeled by the equation ", " is the number of years since 1900 and ", " is the amount of oysters harvested in metric tons."},
     0, 100, -40, -10, -100, 125, 1, 0.1, 1, 10, false, false, 3, 0, 2, 0},
    {{304, 0}, {"City Population", "Years Since Founded", "Population", "Year", "Population"},
     {"According to the model, what was the city's population %g years after it was founded?  Round your answer to the nearest hundred.",
      "Using the model, what will the population of the city be when it is %g years old?  Round your answer to the nearest hundred.",
      "Based on the model, after how many years was the population %s?  Round your answer to the nearest year."}, true,
     nullptr, "The population of the city when it was founded",
     {"The increase in population each year", "The growth factor each year", "The population of the city in year 0",
      "The maximum population of the city"},
     {"The population of a certain city can be modeled by ", " is the number of years since the city was founded and ", " is the population."},
     "The population of a city is given for several years:",
     {"This can be modeled by the equation ", " is the number of years since the city was founded and ", " is the population."},
     0, 20, 25, 40, 0, 50, 1, 100, 1, 2, false, true, 3, 0, 2, 0},
};
// clang-format on

const Recipe* recipeFor(int setId)
{
    // A linear search that returns the first row listing the number, so a number repeated in a
    // later row would never be reached. The pointer refers to the constant table and stays valid
    // as long as the program runs.
    for (const Recipe& r : kRecipes) {
        if (r.ids[0] == setId || r.ids[1] == setId)
            return &r;
    }
    // Null is the sign for an unknown set. isCatalogued turns it into false and runBuilder into a
    // failed build.
    return nullptr;
}

// Writes a double so that reading the text back gives the same double, for which 17 significant
// digits are enough. The price is an untidy text: 1.07 becomes 1.0700000000000001. That does no
// harm here, since the text goes to the parser and isn't put into a question.
CString real(double v)
{
    return formatString("%.17g", v);
}

// The true models are written as text in x, with multiplication spelled out as * and powers as ^,
// and become expressions here.
MExpression parse(const CString& text)
{
    return MExpression(text.constData());
}

// Used by drawPerson when no namer has been set. The three outputs are filled together so that the
// pronouns agree with the name; a replacement namer has to fill all three as well, because the
// nickel texts use each of them.
void defaultNamer(CString& name, CString& subject, CString& possessive)
{
    static const char* const names[][2] = {{"Maria", "f"}, {"James", "m"}, {"Aisha", "f"}, {"Daniel", "m"},
        {"Sofia", "f"}, {"Kenji", "m"}, {"Grace", "f"}, {"Omar", "m"}};
    // The 8 is the number of rows in names. Removing a row without lowering it could read past the
    // end, and a row added without raising it would never be drawn.
    const int i = programRand() % 8;
    name = names[i][0];
    // Takes the first character of the second column; anything other than 'f' gives "he" and
    // "his".
    const bool she = names[i][1][0] == 'f';
    subject = she ? "she" : "he";
    possessive = she ? "her" : "his";
}

// "a" before a number read with a vowel ("8", "11", "18", "80") becomes "an".
CString withArticles(const CString& text)
{
    // The lookahead tests the number without making it part of the match, so the replacement can't
    // damage it. A leading 8 is enough, as 8, 80 and 800 all begin with a vowel sound, but 11 and
    // 18 must not run on into more digits: "a 110" keeps its article. The word boundary stops the
    // last letter of a word such as "Canada" from counting as an article. Being static, the
    // pattern is built once.
    static const QRegularExpression before(
        QStringLiteral("\\b([Aa]) (?=8|11(?![\\d,])|11\\.|18(?![\\d,])|18\\.)"));
    QString t = text.toQString();
    // The captured letter is put back, so "A" becomes "An" and "a" becomes "an", and the space
    // that was matched is written again. In the third question of 109, "a 80% chance" turns into
    // "an 80% chance".
    t.replace(before, QStringLiteral("\\1n "));
    return CString(t);
}

// Guards gNamer: setPersonNamer writes it and drawPerson reads it, both while holding this lock.
// New code that touches gNamer must do the same.
QMutex gNamerMutex;
// Null means that defaultNamer is used.
MRealWorldScatterPlotData::PersonNamer gNamer = nullptr;

// Copies the namer under the lock and calls it after the lock is released. A namer that itself
// calls setPersonNamer therefore can't deadlock on the mutex, which isn't recursive, and a slow
// one doesn't hold up other threads.
void drawPerson(CString& name, CString& subject, CString& possessive)
{
    MRealWorldScatterPlotData::PersonNamer namer;
    {
        QMutexLocker lock(&gNamerMutex);
        namer = gNamer;
    }
    (namer ? namer : defaultNamer)(name, subject, possessive);
}

} // namespace

// Applies to every later draw in the process, not to a single data object; passing null brings
// back defaultNamer. Because drawPerson calls a copy outside the lock, the previous namer may
// still be running, or about to run, when this returns, so whatever it depends on must outlive
// that call.
void MRealWorldScatterPlotData::setPersonNamer(PersonNamer namer)
{
    QMutexLocker lock(&gNamerMutex);
    gNamer = namer;
}

// Looks at the table alone. A row added without its case in the switch of runBuilder would be
// reported as present here and still fail to build.
bool MRealWorldScatterPlotData::isCatalogued(int id)
{
    return recipeFor(id) != nullptr;
}

// The texts' patterns are the table's above, each written for the arguments it is given here.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

void MRealWorldScatterPlotData::runBuilder()
{
    // The steps below depend on their order. buildData comes after the model and parameters have
    // been stored in the fields; the checks then read yValues, fittedModel and the answers, and
    // the texts come last because they quote the drawn x values, inverseY and the fitted equation.
    // Failure is reported through the failed flag, not by a return value.
    const Recipe* recipe = recipeFor(setId);
    if (!recipe) {
        failed = true;
        return;
    }
    // 1. The true model, after the draws a set makes first.
    CString place;
    // Sets 107, 205, 301 and 304 draw random numbers here, ahead of buildData and ahead of any
    // person's name. Moving a draw changes the order in which the random numbers are used up. The
    // country is kept in place because the texts need it much later.
    switch (setId) {
    case 101:
    case 201:
        // Pure square with no constant term, so height 0 gives weight 0. At 6 feet it gives
        // 4.50594951 * 36, about 162 pounds.
        trueModel = parse("4.50594951*x*x");
        break;
    case 102:
        trueModel = parse("0.087231*x + 31.154354");
        break;
    case 103:
    case 302:
        // Starts at 1515.35 for a score of 0 and grows by about 4.4 percent with each point.
        trueModel = parse("1515.35*1.0442525^x");
        break;
    case 104:
    case 204:
        // The large terms nearly cancel. For the year 2000 they are -352,680,000 + 700,558,740 -
        // 347,735,677.48, which leaves about 143,063 licenses. Rounding 350279.37 to 350000 would
        // alone shift that result by 558,740, so none of these digits can be dropped lightly. The
        // parabola peaks around 1986 and falls over the whole data range of 2000 to 2014.
        trueModel = parse("(-88.17*x + 350279.37)*x - 347735677.48");
        break;
    case 105:
        trueModel = parse("0.47727*x + 4.9545");
        break;
    case 106:
        // Falls as the pressure rises: about 124 knots at 920 mb and 26 knots at 1010 mb, the two
        // ends of the data range.
        trueModel = parse("-1.0851*x + 1122.2647");
        break;
    case 107: {
        static const char* const countries[]
            = {"China", "the United Kingdom", "Colombia", "Cameroon", "the Philippines", "the United States"};
        // Runs parallel to countries: entry i is the line for country i, so the two arrays have to
        // be reordered or extended together.
        static const char* const lines[] = {"90.38*x - 175871", "84.161*x - 161710", "43.691*x - 84269",
            "22.084*x - 42701", "49.665*x - 96668", "84.46*x - 163160"};
        // The bounds are the number of countries, and the index is one less than the draw. A draw
        // of 3 picks Colombia with 43.691*x - 84269, which is 3113 kg/ha in the year 2000.
        const int draw = randomInt(1, 6);
        place = countries[draw - 1];
        trueModel = parse(lines[draw - 1]);
        break;
    }
    case 108:
        // Crosses zero near x = 1.7, so the data range starting at 3 stays on the positive side,
        // where the line gives about 3.2 nickels.
        trueModel = parse("2.4855*x - 4.2442");
        break;
    case 109:
        // A straight line from 100 percent at rank 1 down to 0 at rank 16, losing 100/15, or about
        // 6.7 points, per rank. The ends of the solution range therefore lie exactly on the limits
        // of a percentage.
        trueModel = parse("100 - 100*(x - 1)/15");
        break;
    case 202:
        // A fourth-degree polynomial in nested form, so it needs no powers of x; the brackets are
        // essential to its value. The last constant is the value at age 0, about 580 minutes,
        // which is what the intercept text speaks of. At age 30 it gives about 150 minutes.
        trueModel = parse("(((0.00012843*x - 0.02274469)*x + 1.5014013)*x - 42.39116564)*x + 580.45339272");
        break;
    case 203:
        // The same nested form as the marathon model, with much smaller coefficients: about 7.2
        // minutes per mile at age 30.
        trueModel = parse("(((0.00000334*x - 0.00059363)*x + 0.03876657)*x - 1.0243453)*x + 16.3888453");
        break;
    case 205: {
        static const char* const countries[] = {"Canada", "France", "Brazil"};
        // Parallel to countries, as in 107, but with parabolas. For 2000 they give about 2880,
        // 7666 and 2979 kg/ha. The curve for France opens downward and peaks near 2019, so its
        // extrapolated years lie past the peak, while the other two keep rising there.
        static const char* const curves[] = {"(0.3733*x - 1447)*x + 1403680",
            "(-1.5579*x + 6290)*x - 6340734", "(1.6794*x - 6616.8)*x + 6518979"};
        // The upper bound is the number of entries in both arrays and has to grow with them.
        const int draw = randomInt(1, 3);
        place = countries[draw - 1];
        trueModel = parse(curves[draw - 1]);
        break;
    }
    case 206:
        // Gives about 26.3 minutes at age 30 and 60.2 at age 0, the intercept.
        trueModel
            = parse("(((0.000013464*x - 0.002283185)*x + 0.14474112)*x - 3.781077653)*x + 60.196627152");
        break;
    case 207:
        // A cubic that stays close to zero for a long stretch: about 0.25 championships at 20
        // appearances, 1.2 at 30 and 7.4 at 50. Many schools at the low end therefore come out
        // near zero, which is why the check for this set counts zeros.
        trueModel = parse("((0.0000952975*x - 0.0021762262)*x + 0.0187546963)*x - 0.020436434");
        break;
    case 301: {
        const int a = randomInt(10, 100);
        const int r = randomInt(2, 15);
        // The starting amount is a whole hundred from 1000 to 10,000. With a = 25 and r = 7 the
        // model is 2500 times 1.07 to the power x, so 2500 at the start and 2675 after one year.
        // Dividing by 100.0 matters, as an integer division would turn every rate into 0.
        trueModel = parse(formatString("%d*(", 100 * a) + real(1 + r / 100.0) + ")^x");
        break;
    }
    case 303:
        // Here x counts years from 1900, not calendar years. The harvest shrinks by about 3.3
        // percent a year, from 47.6 tons at x = 0 to about 1.6 at x = 100, which is near the lower
        // limit of 1 that the check sets.
        trueModel = parse("47.6*0.96676704^x");
        break;
    case 304: {
        const int e = randomInt(2, 4);
        const int m = randomInt(11, 99);
        const int r = randomInt(1, 10);
        // The founding population has two leading digits and two to four zeros, so it runs from
        // 1100 to 990,000. With m = 45, e = 3 and r = 3 it is 45000 times 1.03 to the power x,
        // about 60,500 after ten years. std::pow returns a double, hence real instead of %d.
        trueModel = parse(real(m * std::pow(10.0, e)) + "*(" + real(1 + r / 100.0) + ")^x");
        break;
    }
    default:
        // Reached by a set that has a row in the table but no case above. Nothing has been
        // generated at this point.
        failed = true;
        return;
    }
    // 2. The parameters.
    dataXRange = MRealInterval(recipe->dataLow, true, recipe->dataHigh, true);
    // Lies above the data range, apart from 106, which goes down to 860 to 900 mb, and 303, which
    // goes back to x = -40 to -10, the years 1860 to 1890.
    extrapolationXRange = MRealInterval(recipe->extraLow, true, recipe->extraHigh, true);
    // Wide enough in every row to contain both the data and the extrapolation range. It also
    // settles which branch of a curve is meant: starting at 1.75 feet excludes the negative root
    // of the height model, and starting at 1990 excludes the years left of the 1986 peak in the
    // marriage model, as its question says. For 303 the bounds are in years since 1900.
    solutionDomain = MRealInterval(recipe->solutionLow, true, recipe->solutionHigh, true);
    xStep = recipe->xStep;
    answerStep = recipe->answerStep;
    solutionStep = recipe->solutionStep;
    noisePercent = recipe->noise;
    fitXToData = recipe->fitX;
    fitYToData = recipe->fitY;
    coefficientDigits = recipe->coefficientDigits;
    yStep = recipe->yStep;
    inverseYSignificantDigits = recipe->inverseYDigits;
    inverseYStep = recipe->inverseYStep;
    // 3. The data.
    buildData();
    // 4. The set's own checks.
    // The curved sets' own checks end the builder before its texts; the others write them all the same.
    bool stop = false;
    // A failed set may or may not have its texts afterwards, depending on whether stop is set too.
    // Whoever uses the object has to go by failed and not by whether the texts are filled in.
    switch (setId) {
    case 103:
    case 302:
    case 108:
        // The emptiness test comes first so that minimum is never asked of an empty list; the
        // other checks on yValues keep the same order. An empty list doesn't count as a failure
        // here.
        if (!yValues.isEmpty() && yValues.minimum() < 1)
            failed = true;
        break;
    case 303:
        if (!yValues.isEmpty() && yValues.minimum() < 1)
            failed = stop = true;
        break;
    case 109:
        // The values are percentages, so a point outside 0 to 100 would make no sense in the
        // table.
        if (!yValues.isEmpty() && (yValues.minimum() < 0 || yValues.maximum() > 100))
            failed = true;
        break;
    case 205:
        // Over the years 1960 to 2040 the three true curves stay above 1400 kg/ha, so an answer
        // under 1000 is far away from each of them.
        if (interpolationY < 1000 || extrapolationY < 1000)
            failed = stop = true;
        break;
    case 207: {
        MExpression c2;
        // Fetches the coefficient of x squared from the fitted model, not from the true cubic. The
        // condition below wants it to be at least 0.001, which turns away fits that are flat or
        // bend downward.
        fittedModel.coefficientOfDegree(c2, 2, false, false);
        double a2 = 0;
        int zeros = 0;
        for (double y : yValues)
            zeros += approxEqual(y, 0.0, 4.0) ? 1 : 0;
        // The order of the terms matters: evaluate fills a2 before it is compared, and isEmpty
        // shields minimum. An inverseY below 0.5 would mean asking about a school with no
        // championships. The division by 2 is an integer one, so of 7 points 3 may be zero and 4
        // are too many.
        if (!c2.evaluate(a2) || a2 < 0.001 || yValues.isEmpty() || yValues.minimum() < 0 || inverseY < 0.5
            || zeros > yValues.size() / 2)
            failed = stop = true;
        break;
    }
    default:
        break;
    }
    // Leaves title, questions and meanings as they were, and for 303 the x values are not yet
    // moved to calendar years.
    if (stop)
        return;
    // The questions of 303 ask about calendar years while its model counts from 1900, so an x of
    // 37 becomes 1937 and -20 becomes 1880. This has to come after buildData, which works with the
    // model's own x, and before the questions are formatted. The data, the ranges and the axis
    // titles stay in years since 1900.
    if (setId == 303) {
        interpolationX += 1900;
        extrapolationX += 1900;
        // Taken by reference so that the stored answers themselves change; the third question asks
        // for a year as well.
        for (double& v : inverseAnswers)
            v += 1900;
    }
    // 5. The texts.
    title = recipe->titles[0];
    xTitle = recipe->titles[1];
    yTitle = recipe->titles[2];
    xShortTitle = recipe->titles[3];
    yShortTitle = recipe->titles[4];
    // %g drops trailing zeros and shows up to six significant digits, so 4.50 is printed as 4.5
    // and a year as 2005.
    interpolationQuestion = withArticles(formatString(recipe->questions[0], interpolationX));
    extrapolationQuestion = withArticles(formatString(recipe->questions[1], extrapolationX));
    // Dollar amounts and large counts go through formatDecimal because %g would change to an
    // exponent from a million on: a population of 1200000 would read 1.2e+06. The next branch has
    // its own text for a single championship, since the pattern in the table has the plural built
    // in. The remaining sets print the number with %g.
    if (recipe->inverseAsText)
        inverseQuestion = formatString(recipe->questions[2], formatDecimal(inverseY, false).constData());
    else if (setId == 207 && approxEqual(inverseY, 1.0, 4.0))
        inverseQuestion
            = formatString("Based on this model, how many tournament appearances would you expect from "
                           "a school that won %g championship?  Round your answer to the nearest whole "
                           "number.",
                inverseY);
    else
        inverseQuestion = withArticles(formatString(recipe->questions[2], inverseY));
    // The test also keeps a null pointer from being assigned to the string. The intercept needs no
    // such test, because every row has one.
    if (recipe->slope)
        slopeMeaning = recipe->slope;
    interceptMeaning = recipe->intercept;
    for (int i = 0; i < 4; ++i)
        wrongMeanings[i] = recipe->wrong[i];

    // Stay empty except for 301 and 108. Each of those draws once and reuses the result, so that
    // its texts speak of the same person throughout.
    CString name, subject, possessive;
    // Builds a sentence as seven separate items, so that the equation, x and y remain math objects
    // between pieces of plain text. It shows fittedModel, not trueModel: the equation a student
    // reads is the one fitted to the generated data. The output list is cleared first, so running
    // the builder again doesn't add to old text.
    auto sentence
        = [this](MMathList& out, const CString& before, const CString& middle, const CString& after) {
              out.clear();
              out.append(MMathObject(before));
              out.append(MMathObject(MEquation(MExpression("y"), fittedModel)));
              out.append(MMathObject(CString(" where ")));
              out.append(MMathObject(MExpression("x")));
              out.append(MMathObject(middle));
              out.append(MMathObject(MExpression("y")));
              out.append(MMathObject(after));
          };
    // The investment intro already names the person, so the draw must come before it. The intro of
    // 108 names nobody, and its draw can wait until the data text.
    if (setId == 301)
        drawPerson(name, subject, possessive);
    CString introBefore = recipe->intro.before;
    // Formatting is limited to the sets whose text has a placeholder. The country names carry
    // their own article, as in "the Philippines", so the pattern says just "farms in %s".
    if (setId == 107 || setId == 205)
        introBefore = formatString(recipe->intro.before, place.constData());
    else if (setId == 301)
        introBefore = formatString(recipe->intro.before, name.constData());
    sentence(introText, introBefore, recipe->intro.middle, recipe->intro.after);
    if (setId == 108)
        drawPerson(name, subject, possessive);
    // For 108 the pattern takes three arguments in this order: the name, then the subject pronoun
    // twice, as in "Maria collects coins", "she collected" and "she found".
    CString data = recipe->dataIntro;
    if (setId == 107 || setId == 205)
        data = formatString(recipe->dataIntro, place.constData());
    else if (setId == 301)
        data = formatString(recipe->dataIntro, name.constData());
    else if (setId == 108)
        data = formatString(recipe->dataIntro, name.constData(), subject.constData(), subject.constData());
    // A list with one item, as the text contains no math.
    dataIntroText.clear();
    dataIntroText.append(MMathObject(data));
    CString modelBefore = recipe->model.before;
    CString modelAfter = recipe->model.after;
    // The name opens the sentence and the possessive closes it, as in "Maria discovered that" and
    // "in her sample". These are the values drawn before the data text, so a second draw here
    // could switch to another person halfway.
    if (setId == 108) {
        modelBefore = formatString(recipe->model.before, name.constData());
        modelAfter = formatString(recipe->model.after, possessive.constData());
    }
    sentence(modelText, modelBefore, recipe->model.middle, modelAfter);
}
