#include "foundation/numbers/mnumeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace test_mnumeric {

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Oracle tables below were computed once with Python's math and fractions modules.
struct CountRow
{
    int n;
    int k;
    int binomial;
    int permutations;
};

struct FractionRow
{
    double x;
    int numerator;
    int denominator;
};

// gcd
const int kGcdValues[]
    = {0, 1, -1, 2, 6, -12, 18, 35, 64, 97, 1000, 46368, 75025, 2147483647, -2147483647, INT_MIN, 1073741824};
const int kGcdExpected[17][17] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 2, 2, 2, 2, 1, 2, 1, 2, 2, 1, 1, 1, 2, 2},
    {1, 1, 1, 2, 6, 6, 6, 1, 2, 1, 2, 6, 1, 1, 1, 2, 2},
    {1, 1, 1, 2, 6, 12, 6, 1, 4, 1, 4, 12, 1, 1, 1, 4, 4},
    {1, 1, 1, 2, 6, 6, 18, 1, 2, 1, 2, 18, 1, 1, 1, 2, 2},
    {1, 1, 1, 1, 1, 1, 1, 35, 1, 1, 5, 7, 5, 1, 1, 1, 1},
    {1, 1, 1, 2, 2, 4, 2, 1, 64, 1, 8, 32, 1, 1, 1, 64, 64},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 97, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 2, 2, 4, 2, 5, 8, 1, 1000, 8, 25, 1, 1, 8, 8},
    {1, 1, 1, 2, 6, 12, 18, 7, 32, 1, 8, 46368, 1, 1, 1, 32, 32},
    {1, 1, 1, 1, 1, 1, 1, 5, 1, 1, 25, 1, 75025, 1, 1, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2147483647, 2147483647, 1, 1},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2147483647, 2147483647, 1, 1},
    {1, 1, 1, 2, 2, 4, 2, 1, 64, 1, 8, 32, 1, 1, 1, 1, 1073741824},
    {1, 1, 1, 2, 2, 4, 2, 1, 64, 1, 8, 32, 1, 1, 1, 1073741824, 1073741824},
};
const CountRow kCountRows[] = {
    {0, -2, 0, 0},
    {0, -1, 0, 0},
    {0, 0, 1, 1},
    {0, 1, 0, 0},
    {0, 2, 0, 0},
    {0, 3, 0, 0},
    {1, -1, 0, 0},
    {1, 0, 1, 1},
    {1, 1, 1, 1},
    {1, 2, 0, 0},
    {1, 3, 0, 0},
    {2, -1, 0, 0},
    {2, 0, 1, 1},
    {2, 1, 2, 2},
    {2, 2, 1, 2},
    {2, 3, 0, 0},
    {3, -1, 0, 0},
    {3, 0, 1, 1},
    {3, 1, 3, 3},
    {3, 2, 3, 6},
    {3, 3, 1, 6},
    {3, 4, 0, 0},
    {4, -1, 0, 0},
    {4, 0, 1, 1},
    {4, 1, 4, 4},
    {4, 2, 6, 12},
    {4, 3, 4, 24},
    {4, 4, 1, 24},
    {4, 5, 0, 0},
    {5, -1, 0, 0},
    {5, 0, 1, 1},
    {5, 1, 5, 5},
    {5, 2, 10, 20},
    {5, 3, 10, 60},
    {5, 4, 5, 120},
    {5, 5, 1, 120},
    {5, 6, 0, 0},
    {6, -1, 0, 0},
    {6, 0, 1, 1},
    {6, 1, 6, 6},
    {6, 2, 15, 30},
    {6, 3, 20, 120},
    {6, 4, 15, 360},
    {6, 5, 6, 720},
    {6, 6, 1, 720},
    {6, 7, 0, 0},
    {7, -1, 0, 0},
    {7, 0, 1, 1},
    {7, 1, 7, 7},
    {7, 2, 21, 42},
    {7, 3, 35, 210},
    {7, 4, 35, 840},
    {7, 5, 21, 2520},
    {7, 6, 7, 5040},
    {7, 7, 1, 5040},
    {7, 8, 0, 0},
    {8, -1, 0, 0},
    {8, 0, 1, 1},
    {8, 1, 8, 8},
    {8, 2, 28, 56},
    {8, 3, 56, 336},
    {8, 4, 70, 1680},
    {8, 5, 56, 6720},
    {8, 6, 28, 20160},
    {8, 7, 8, 40320},
    {8, 8, 1, 40320},
    {8, 9, 0, 0},
    {9, -1, 0, 0},
    {9, 0, 1, 1},
    {9, 1, 9, 9},
    {9, 2, 36, 72},
    {9, 3, 84, 504},
    {9, 4, 126, 3024},
    {9, 5, 126, 15120},
    {9, 7, 36, 181440},
    {9, 8, 9, 362880},
    {9, 9, 1, 362880},
    {9, 10, 0, 0},
    {10, -1, 0, 0},
    {10, 0, 1, 1},
    {10, 1, 10, 10},
    {10, 2, 45, 90},
    {10, 3, 120, 720},
    {10, 4, 210, 5040},
    {10, 5, 252, 30240},
    {10, 6, 210, 151200},
    {10, 8, 45, 1814400},
    {10, 9, 10, 3628800},
    {10, 10, 1, 3628800},
    {10, 11, 0, 0},
    {11, -1, 0, 0},
    {11, 0, 1, 1},
    {11, 1, 11, 11},
    {11, 2, 55, 110},
    {11, 3, 165, 990},
    {11, 4, 330, 7920},
    {11, 5, 462, 55440},
    {11, 6, 462, 332640},
    {11, 9, 55, 19958400},
    {11, 10, 11, 39916800},
    {11, 11, 1, 39916800},
    {11, 12, 0, 0},
    {12, -1, 0, 0},
    {12, 0, 1, 1},
    {12, 1, 12, 12},
    {12, 2, 66, 132},
    {12, 3, 220, 1320},
    {12, 5, 792, 95040},
    {12, 6, 924, 665280},
    {12, 7, 792, 3991680},
    {12, 10, 66, 239500800},
    {12, 11, 12, 479001600},
    {12, 12, 1, 479001600},
    {12, 13, 0, 0},
    {20, -1, 0, 0},
    {20, 0, 1, 1},
    {20, 1, 20, 20},
    {20, 2, 190, 380},
    {20, 3, 1140, 6840},
    {20, 9, 167960, 0},
    {20, 10, 184756, 0},
    {20, 11, 167960, 0},
    {20, 18, 190, 0},
    {20, 19, 20, 0},
    {20, 20, 1, 0},
    {20, 21, 0, 0},
    {29, -1, 0, 0},
    {29, 0, 1, 1},
    {29, 1, 29, 29},
    {29, 2, 406, 812},
    {29, 3, 3654, 21924},
    {29, 13, 67863915, 0},
    {29, 14, 77558760, 0},
    {29, 15, 77558760, 0},
    {29, 27, 406, 0},
    {29, 28, 29, 0},
    {29, 29, 1, 0},
    {29, 30, 0, 0},
    {30, -1, 0, 0},
    {30, 0, 1, 1},
    {30, 1, 30, 30},
    {30, 2, 435, 870},
    {30, 3, 4060, 24360},
    {30, 14, 145422675, 0},
    {30, 15, 155117520, 0},
    {30, 16, 145422675, 0},
    {30, 28, 435, 0},
    {30, 29, 30, 0},
    {30, 30, 1, 0},
    {30, 31, 0, 0},
    {31, -1, 0, 0},
    {31, 0, 1, 1},
    {31, 1, 31, 31},
    {31, 2, 465, 930},
    {31, 3, 4495, 26970},
    {31, 14, 265182525, 0},
    {31, 15, 300540195, 0},
    {31, 16, 300540195, 0},
    {31, 29, 465, 0},
    {31, 30, 31, 0},
    {31, 31, 1, 0},
    {31, 32, 0, 0},
    {32, -1, 0, 0},
    {32, 0, 1, 1},
    {32, 1, 32, 32},
    {32, 2, 496, 992},
    {32, 3, 4960, 29760},
    {32, 15, 565722720, 0},
    {32, 16, 601080390, 0},
    {32, 17, 565722720, 0},
    {32, 30, 496, 0},
    {32, 31, 32, 0},
    {32, 32, 1, 0},
    {32, 33, 0, 0},
    {33, -1, 0, 0},
    {33, 0, 1, 1},
    {33, 1, 33, 33},
    {33, 2, 528, 1056},
    {33, 3, 5456, 32736},
    {33, 15, 1037158320, 0},
    {33, 16, 1166803110, 0},
    {33, 17, 1166803110, 0},
    {33, 31, 528, 0},
    {33, 32, 33, 0},
    {33, 33, 1, 0},
    {33, 34, 0, 0},
    {34, -1, 0, 0},
    {34, 0, 1, 1},
    {34, 1, 34, 34},
    {34, 2, 561, 1122},
    {34, 3, 5984, 35904},
    {34, 16, 0, 0},
    {34, 17, 0, 0},
    {34, 18, 0, 0},
    {34, 32, 561, 0},
    {34, 33, 34, 0},
    {34, 34, 1, 0},
    {34, 35, 0, 0},
    {35, -1, 0, 0},
    {35, 0, 1, 1},
    {35, 1, 35, 35},
    {35, 2, 595, 1190},
    {35, 3, 6545, 39270},
    {35, 16, 0, 0},
    {35, 17, 0, 0},
    {35, 18, 0, 0},
    {35, 33, 595, 0},
    {35, 34, 35, 0},
    {35, 35, 1, 0},
    {35, 36, 0, 0},
    {40, -1, 0, 0},
    {40, 0, 1, 1},
    {40, 1, 40, 40},
    {40, 2, 780, 1560},
    {40, 3, 9880, 59280},
    {40, 19, 0, 0},
    {40, 20, 0, 0},
    {40, 21, 0, 0},
    {40, 38, 780, 0},
    {40, 39, 40, 0},
    {40, 40, 1, 0},
    {40, 41, 0, 0},
    {67, -1, 0, 0},
    {67, 0, 1, 1},
    {67, 1, 67, 67},
    {67, 2, 2211, 4422},
    {67, 3, 47905, 287430},
    {67, 32, 0, 0},
    {67, 33, 0, 0},
    {67, 34, 0, 0},
    {67, 65, 2211, 0},
    {67, 66, 67, 0},
    {67, 67, 1, 0},
    {67, 68, 0, 0},
    {1000, -1, 0, 0},
    {1000, 0, 1, 1},
    {1000, 1, 1000, 1000},
    {1000, 2, 499500, 999000},
    {1000, 3, 166167000, 997002000},
    {1000, 499, 0, 0},
    {1000, 500, 0, 0},
    {1000, 501, 0, 0},
    {1000, 998, 499500, 0},
    {1000, 999, 1000, 0},
    {1000, 1000, 1, 0},
    {1000, 1001, 0, 0},
    {INT_MAX, -1, 0, 0},
    {INT_MAX, 0, 1, 1},
    {INT_MAX, 1, 2147483647, 2147483647},
    {INT_MAX, 2, 0, 0},
    {INT_MAX, 3, 0, 0},
    {INT_MAX, 1073741822, 0, 0},
    {INT_MAX, 1073741823, 0, 0},
    {INT_MAX, 1073741824, 0, 0},
    {INT_MAX, 2147483645, 0, 0},
    {INT_MAX, 2147483646, 2147483647, 0},
    {INT_MAX, INT_MAX, 1, 0},
    {-1, 0, 0, 0},
    {-5, -2, 0, 0},
    {-3, 2, 0, 0},
};
const int kFactorials[] = {1, 1, 2, 6, 24, 120, 720, 5040, 40320, 362880, 3628800, 39916800, 479001600, 0,
    0}; // 0! ... 14!, 0 beyond 32 bits
const int kPrimesBelow3000[] = {
    2,
    3,
    5,
    7,
    11,
    13,
    17,
    19,
    23,
    29,
    31,
    37,
    41,
    43,
    47,
    53,
    59,
    61,
    67,
    71,
    73,
    79,
    83,
    89,
    97,
    101,
    103,
    107,
    109,
    113,
    127,
    131,
    137,
    139,
    149,
    151,
    157,
    163,
    167,
    173,
    179,
    181,
    191,
    193,
    197,
    199,
    211,
    223,
    227,
    229,
    233,
    239,
    241,
    251,
    257,
    263,
    269,
    271,
    277,
    281,
    283,
    293,
    307,
    311,
    313,
    317,
    331,
    337,
    347,
    349,
    353,
    359,
    367,
    373,
    379,
    383,
    389,
    397,
    401,
    409,
    419,
    421,
    431,
    433,
    439,
    443,
    449,
    457,
    461,
    463,
    467,
    479,
    487,
    491,
    499,
    503,
    509,
    521,
    523,
    541,
    547,
    557,
    563,
    569,
    571,
    577,
    587,
    593,
    599,
    601,
    607,
    613,
    617,
    619,
    631,
    641,
    643,
    647,
    653,
    659,
    661,
    673,
    677,
    683,
    691,
    701,
    709,
    719,
    727,
    733,
    739,
    743,
    751,
    757,
    761,
    769,
    773,
    787,
    797,
    809,
    811,
    821,
    823,
    827,
    829,
    839,
    853,
    857,
    859,
    863,
    877,
    881,
    883,
    887,
    907,
    911,
    919,
    929,
    937,
    941,
    947,
    953,
    967,
    971,
    977,
    983,
    991,
    997,
    1009,
    1013,
    1019,
    1021,
    1031,
    1033,
    1039,
    1049,
    1051,
    1061,
    1063,
    1069,
    1087,
    1091,
    1093,
    1097,
    1103,
    1109,
    1117,
    1123,
    1129,
    1151,
    1153,
    1163,
    1171,
    1181,
    1187,
    1193,
    1201,
    1213,
    1217,
    1223,
    1229,
    1231,
    1237,
    1249,
    1259,
    1277,
    1279,
    1283,
    1289,
    1291,
    1297,
    1301,
    1303,
    1307,
    1319,
    1321,
    1327,
    1361,
    1367,
    1373,
    1381,
    1399,
    1409,
    1423,
    1427,
    1429,
    1433,
    1439,
    1447,
    1451,
    1453,
    1459,
    1471,
    1481,
    1483,
    1487,
    1489,
    1493,
    1499,
    1511,
    1523,
    1531,
    1543,
    1549,
    1553,
    1559,
    1567,
    1571,
    1579,
    1583,
    1597,
    1601,
    1607,
    1609,
    1613,
    1619,
    1621,
    1627,
    1637,
    1657,
    1663,
    1667,
    1669,
    1693,
    1697,
    1699,
    1709,
    1721,
    1723,
    1733,
    1741,
    1747,
    1753,
    1759,
    1777,
    1783,
    1787,
    1789,
    1801,
    1811,
    1823,
    1831,
    1847,
    1861,
    1867,
    1871,
    1873,
    1877,
    1879,
    1889,
    1901,
    1907,
    1913,
    1931,
    1933,
    1949,
    1951,
    1973,
    1979,
    1987,
    1993,
    1997,
    1999,
    2003,
    2011,
    2017,
    2027,
    2029,
    2039,
    2053,
    2063,
    2069,
    2081,
    2083,
    2087,
    2089,
    2099,
    2111,
    2113,
    2129,
    2131,
    2137,
    2141,
    2143,
    2153,
    2161,
    2179,
    2203,
    2207,
    2213,
    2221,
    2237,
    2239,
    2243,
    2251,
    2267,
    2269,
    2273,
    2281,
    2287,
    2293,
    2297,
    2309,
    2311,
    2333,
    2339,
    2341,
    2347,
    2351,
    2357,
    2371,
    2377,
    2381,
    2383,
    2389,
    2393,
    2399,
    2411,
    2417,
    2423,
    2437,
    2441,
    2447,
    2459,
    2467,
    2473,
    2477,
    2503,
    2521,
    2531,
    2539,
    2543,
    2549,
    2551,
    2557,
    2579,
    2591,
    2593,
    2609,
    2617,
    2621,
    2633,
    2647,
    2657,
    2659,
    2663,
    2671,
    2677,
    2683,
    2687,
    2689,
    2693,
    2699,
    2707,
    2711,
    2713,
    2719,
    2729,
    2731,
    2741,
    2749,
    2753,
    2767,
    2777,
    2789,
    2791,
    2797,
    2801,
    2803,
    2819,
    2833,
    2837,
    2843,
    2851,
    2857,
    2861,
    2879,
    2887,
    2897,
    2903,
    2909,
    2917,
    2927,
    2939,
    2953,
    2957,
    2963,
    2969,
    2971,
    2999,
};
const int kPrimesNearIntMax[]
    = {2147483353, 2147483399, 2147483423, 2147483477, 2147483489, 2147483497, 2147483543, 2147483549,
        2147483563, 2147483579, 2147483587, 2147483629, 2147483647}; // every prime in [2^31 - 301, 2^31 - 1]
const int kHardComposites[] = {2146654199, 2147210243, 2145747229, 2147117569, 2003006009};
const FractionRow kFractionRows[] = {
    {3.0 / 4.0, 3, 4},
    {-3.0 / 4.0, -3, 4},
    {1.0 / 3.0, 1, 3},
    {2.0 / 3.0, 2, 3},
    {-7.0 / 3.0, -7, 3},
    {22.0 / 7.0, 22, 7},
    {355.0 / 113.0, 355, 113},
    {-355.0 / 113.0, -355, 113},
    {1.0 / 10.0, 1, 10},
    {7.0 / 10.0, 7, 10},
    {1.0 / 7.0, 1, 7},
    {123.0 / 1000.0, 123, 1000},
    {1234.0 / 5678.0, 617, 2839},
    {99991.0 / 100003.0, 99991, 100003},
    {1.0 / 1024.0, 1, 1024},
    {-1.0 / 65536.0, -1, 65536},
    {1000000.0 / 3.0, 1000000, 3},
    {46341.0 / 46340.0, 46341, 46340},
    {1.0 / 46339.0, 1, 46339},
    {17.0 / 99991.0, 17, 99991},
    {0.125, 1, 8},
    {2.75, 11, 4},
    {-0.6, -3, 5},
    {1.05, 21, 20},
    {3.14, 157, 50},
    {0.001, 1, 1000},
    {123.456, 15432, 125},
    {-45.5, -91, 2},
    {0.0625, 1, 16},
    {19.99, 1999, 100},
};

} // namespace

TEST(MNumeric, ApproxEqualTable)
{
    struct Row
    {
        double a;
        double b;
        double n;
        bool equal;
    };
    const Row rows[] = {
        {1e-14, 0, 4, true}, // absolute floor near zero
        {1e-13, 0, 4, false}, // the floor is strict
        {1e6, 1e6 + 1e-9, 4, true},
        {1, 1.000001, 4, false},
        {DBL_MIN / 4, 0, 4, true},
        {1e20, 1e20 + 1e5, 4, true}, // relative to the sum
        {1e20, 1e20 + 4e5, 4, false},
        {2.0000000000001, 2, 400, true}, // whole-number tolerance
        {2.0000000000002, 2, 400, true},
        {2.0000000000002, 2, 4, false},
        {2.000000000001, 2, 400, false},
        {-3, -3, 4, true},
        {-3, 3, 4, false},
        {kNaN, kNaN, 4, false},
        {kNaN, 0, 4, false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(approxEqual(r.a, r.b, r.n), r.equal) << r.a << " vs " << r.b << " n " << r.n;
        EXPECT_EQ(approxEqual(r.b, r.a, r.n), r.equal) << "symmetry " << r.a << " vs " << r.b;
    }
    EXPECT_TRUE(withinTolerance(1, 1.4, 0.5));
    EXPECT_FALSE(withinTolerance(1, 1.5, 0.5)); // strict at both ends
    EXPECT_FALSE(withinTolerance(1.5, 1, 0.5));
    EXPECT_TRUE(isNearInteger(3.0000000000001, 400));
    EXPECT_FALSE(isNearInteger(3.1, 400));
}

TEST(MNumeric, IntegerRoundingTable)
{
    struct Row
    {
        double x;
        int round;
        int floor;
        int ceil;
    };
    const Row rows[] = {
        {2.5, 3, 2, 3},
        {-2.5, -3, -3, -2},
        {-0.5, -1, -1, 0},
        {0.49999999999999994, 0, 0, 1}, // x + 0.5 would round up to 1 here
        {-0.49999999999999994, 0, -1, 0},
        {7, 7, 7, 7},
        {2147483646.5, INT_MAX, 2147483646, INT_MAX},
        {1e10, INT_MAX, INT_MAX, INT_MAX}, // saturates instead of undefined behaviour
        {-1e10, INT_MIN, INT_MIN, INT_MIN},
        {kInf, INT_MAX, INT_MAX, INT_MAX},
        {kNaN, 0, 0, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(roundToInt(r.x), r.round) << r.x;
        EXPECT_EQ(floorToInt(r.x), r.floor) << r.x;
        EXPECT_EQ(ceilToInt(r.x), r.ceil) << r.x;
    }
    EXPECT_DOUBLE_EQ(roundToMultiple(17, 5), 15);
    EXPECT_DOUBLE_EQ(roundToMultiple(17.5, 5), 20);
    EXPECT_DOUBLE_EQ(roundToMultiple(-0.75, 0.5), -1);
}

TEST(MNumeric, DecimalRoundingTable)
{
    struct Row
    {
        double x;
        int scale;
        double expected;
    };
    const Row scaleRows[] = {
        {2.345, 100, 2.35}, {-2.345, 100, -2.35}, {3.14159, 100, 3.14},
        {1.005, 100, 1.01}, // stored as 1.00499999..., the 0.000001 nudge rounds it up
        {-0.004, 100, 0}, {12.5, 1, 13}, {7.25, 0, 7.25}, // no scale: unchanged
    };
    for (const Row& r : scaleRows)
        EXPECT_NEAR(roundToScale(r.x, r.scale), r.expected, 1e-12) << r.x << " scale " << r.scale;

    const Row digitRows[] = {
        {1234.5, 2, 1200},
        {0.012345, 2, 0.012},
        {-987654, 3, -988000},
        {9.96, 2, 10},
        {123456789012.0, 11, 123456789010.0}, // more digits than an int holds
        {0, 3, 0},
    };
    for (const Row& r : digitRows)
        EXPECT_DOUBLE_EQ(roundToSignificantDigits(r.x, r.scale), r.expected) << r.x << " digits " << r.scale;
}

TEST(MNumeric, IntegralMultipleTable)
{
    struct Row
    {
        double x;
        int k;
        bool expected;
    };
    const Row rows[] = {
        {12, 4, true},
        {12, 5, false},
        {-6, 3, true},
        {12.5, 1, false},
        {0, 7, true},
        {6, 0, false},
        {1e12, 2, false}, // beyond the int range
        {-2147483648.0, -1, true}, // INT_MIN % -1 must not trap
        {kNaN, 1, false},
    };
    for (const Row& r : rows)
        EXPECT_EQ(isIntegralMultiple(r.x, r.k), r.expected) << r.x << " by " << r.k;
}

TEST(MNumeric, AngleConversions)
{
    struct Row
    {
        double in;
        double out;
    };
    const Row rows[] = {
        {-30, 330}, {-360, 0}, {725, 5}, {360, 0}, {0, 0}, {359.5, 359.5}, {-720, 0}, {1e6, 280},
        {-1e-20, 0}, // -1e-20 + 360 rounds to 360, which is outside [0, 360)
    };
    for (const Row& r : rows) {
        const double got = normalizeDegrees(r.in);
        EXPECT_DOUBLE_EQ(got, r.out) << r.in;
        EXPECT_GE(got, 0.0);
        EXPECT_LT(got, 360.0);
    }
    EXPECT_DOUBLE_EQ(radiansToDegrees(3.141592653589793), 180);
    EXPECT_DOUBLE_EQ(degreesToRadians(90), 3.141592653589793 / 2);
}

TEST(MNumeric, GcdAgainstOracle)
{
    const int n = sizeof(kGcdValues) / sizeof(kGcdValues[0]);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j)
            EXPECT_EQ(gcd(kGcdValues[i], kGcdValues[j]), kGcdExpected[i][j])
                << kGcdValues[i] << ", " << kGcdValues[j];
    }
}

TEST(MNumeric, LargestSquareFactorTable)
{
    const int rows[][2] = {
        {72, 36}, {-72, 36}, {0, 1}, {7, 1}, {1, 1}, {4, 4}, {22050, 11025}, // 2 * 3^2 * 5^2 * 7^2
        {9 * 46337, 9}, // large prime cofactor
        {2147395600, 2147395600}, // 46340^2
        {1073741824, 1073741824}, // 2^30
        {INT_MIN, 1073741824}, // |INT_MIN| = 2^31 has no int
        {INT_MAX, 1}, // prime
    };
    for (const auto& r : rows)
        EXPECT_EQ(largestSquareFactor(r[0]), r[1]) << r[0];
}

TEST(MNumeric, IsPrimeAgainstSieve)
{
    const int* primes = kPrimesBelow3000;
    const int count = sizeof(kPrimesBelow3000) / sizeof(kPrimesBelow3000[0]);
    for (int n = 2; n < 3000; ++n) {
        const bool expected = std::binary_search(primes, primes + count, n);
        EXPECT_EQ(isPrime(n), expected) << n;
    }
    for (int n = INT_MAX - 300; n < INT_MAX; ++n) {
        const bool expected = std::find(std::begin(kPrimesNearIntMax), std::end(kPrimesNearIntMax), n)
            != std::end(kPrimesNearIntMax);
        EXPECT_EQ(isPrime(n), expected) << n;
    }
    EXPECT_TRUE(isPrime(INT_MAX));
    for (int c : kHardComposites)
        EXPECT_FALSE(isPrime(c)) << c;
}

TEST(MNumeric, IsPrimeKeepsItsConventions)
{
    // Callers (factoring and divisor topics) rely on 1 counting as prime and 0 not.
    struct Row
    {
        int n;
        bool prime;
    };
    const Row rows[] = {{1, true}, {0, false}, {841, false}, {2, true}, {29, true}, {-1, true}, {-29, true},
        {-2, false}, {-21, false}, {INT_MIN, false}};
    for (const Row& r : rows)
        EXPECT_EQ(isPrime(r.n), r.prime) << r.n;
}

TEST(MNumeric, ScaleRoundedTable)
{
    const int rows[][4] = {
        {7, 3, 2, 11}, // 10.5 away from zero
        {-7, 3, 2, -11},
        {7, 3, -2, -11},
        {-7, -3, -2, -11},
        {5, 1, 3, 2},
        {4, 1, 3, 1},
        {-1, 1, 3, 0},
        {0, 5, 7, 0},
        {1, 1, 0, -1},
        {INT_MAX, 2, 2, INT_MAX}, // the product needs 64 bits
        {INT_MAX, 2, 1, -1},
        {INT_MIN, 2, 1, -1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(scaleRounded(r[0], r[1], r[2]), r[3]) << r[0] << " * " << r[1] << " / " << r[2];
}

TEST(MNumeric, CountsAgainstOracle)
{
    for (const CountRow& r : kCountRows) {
        EXPECT_EQ(binomial(r.n, r.k), r.binomial) << "C(" << r.n << ", " << r.k << ")";
        EXPECT_EQ(permutationCount(r.n, r.k), r.permutations) << "P(" << r.n << ", " << r.k << ")";
    }
    for (int n = 0; n < 15; ++n)
        EXPECT_EQ(factorial(n), kFactorials[n]) << n;
    EXPECT_EQ(factorial(-1), 0);
    EXPECT_EQ(factorial(INT_MAX), 0);
}

TEST(MNumeric, BinomialOverflowBoundary)
{
    // Every C(n, k) that fits in an int is found, however close to the limit.
    for (int n = 0; n <= 40; ++n) {
        long long row[41] = {1};
        for (int i = 1; i <= n; ++i) {
            for (int k = i; k > 0; --k)
                row[k] += row[k - 1];
        }
        for (int k = 0; k <= n; ++k) {
            const int expected = row[k] <= INT_MAX ? static_cast<int>(row[k]) : 0;
            EXPECT_EQ(binomial(n, k), expected) << "C(" << n << ", " << k << ")";
        }
    }
}

TEST(MNumeric, DescendingComparator)
{
    const int pairs[][3] = {{1, 2, 1}, {2, 1, -1}, {5, 5, 0}, {INT_MIN, INT_MAX, 1}, {INT_MAX, INT_MIN, -1},
        {INT_MAX, -1, -1}, {-2, INT_MAX, 1}};
    for (const auto& p : pairs) {
        const int got = compareDescending(&p[0], &p[1]);
        EXPECT_EQ((got > 0) - (got < 0), p[2]) << p[0] << " vs " << p[1];
    }
    int values[] = {INT_MIN, 5, INT_MAX, -3, 0, INT_MAX - 1, INT_MIN + 1};
    std::qsort(values, 7, sizeof(int), compareDescendingVoid);
    EXPECT_TRUE(std::is_sorted(std::begin(values), std::end(values), [](int a, int b) { return a > b; }));
}

TEST(MNumeric, ToFractionAgainstOracle)
{
    for (const FractionRow& r : kFractionRows) {
        int num = 0;
        int den = 0;
        ASSERT_TRUE(toFraction(r.x, num, den)) << r.x;
        EXPECT_EQ(num, r.numerator) << r.x;
        EXPECT_EQ(den, r.denominator) << r.x;
    }
}

TEST(MNumeric, ToFractionSpecialValues)
{
    struct Row
    {
        double x;
        bool ok;
        int numerator;
        int denominator;
    };
    const Row rows[] = {
        {0, true, 0, 1},
        {1e-14, true, 0, 1}, // zero by the tolerance
        {5, true, 5, 1},
        {-2.0000000000001, true, -2, 1},
        {2147483647.0, true, INT_MAX, 1},
        {1e-12, false, 0, 0},
        {3e9, false, 0, 0},
        {-3e9, false, 0, 0},
        {kNaN, false, 0, 0},
        {kInf, false, 0, 0},
        {-kInf, false, 0, 0},
    };
    for (const Row& r : rows) {
        int num = -77;
        int den = -77;
        EXPECT_EQ(toFraction(r.x, num, den), r.ok) << r.x;
        if (r.ok) {
            EXPECT_EQ(num, r.numerator) << r.x;
            EXPECT_EQ(den, r.denominator) << r.x;
        } else {
            EXPECT_EQ(num, -77) << "outputs untouched for " << r.x;
            EXPECT_EQ(den, -77) << "outputs untouched for " << r.x;
        }
    }
}

TEST(MNumeric, ToFractionStopsSafely)
{
    int num = 0;
    int den = 0;
    // Just off a whole number: the next continued-fraction term is about 1e10, beyond an int.
    EXPECT_FALSE(toFraction(2.0000000001, num, den));
    EXPECT_FALSE(toFraction(-7.00000000001, num, den));
    // 1346269 / 832040 is a ratio of Fibonacci numbers: its continued fraction needs more than 20 terms.
    EXPECT_FALSE(toFraction(1346269.0 / 832040.0, num, den));
}

TEST(MNumeric, DivisorPairWalk)
{
    int p = 1;
    int q = 12;
    std::vector<std::pair<int, int>> seen;
    while (nextDivisorPair(p, q))
        seen.emplace_back(p, q);
    const std::vector<std::pair<int, int>> expected = {{2, 6}, {3, 4}, {4, 3}, {6, 2}, {12, 1}};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(p, 12);
    EXPECT_EQ(q, 1);

    // From (1, N) the first values visit every divisor of N in ascending order.
    for (int n : {1, 2, 36, 97, 720, 1000000, 2147395600, INT_MAX}) {
        std::vector<int> divisors;
        for (long long d = 1; d * d <= n; ++d) {
            if (n % d == 0) {
                divisors.push_back(static_cast<int>(d));
                if (d * d != n)
                    divisors.push_back(static_cast<int>(n / d));
            }
        }
        std::sort(divisors.begin(), divisors.end());
        std::vector<int> walked = {1};
        int a = 1;
        int b = n;
        while (nextDivisorPair(a, b)) {
            ASSERT_EQ(static_cast<long long>(a) * b, n);
            walked.push_back(a);
        }
        EXPECT_EQ(walked, divisors) << n;
    }
}

TEST(MNumeric, DivisorPairRefusals)
{
    struct Row
    {
        int p;
        int q;
        bool ok;
        int p2;
        int q2;
    };
    const Row rows[] = {
        {12, 1, false, 12, 1}, // nothing after the last pair
        {0, 5, false, 0, 5},
        {-3, -4, true, 4, 3}, // made non-negative first
        {65536, 32768, false, 65536, 32768}, // product 2^31 has no int
        {INT_MIN, 1, false, INT_MIN, 1},
    };
    for (const Row& r : rows) {
        int p = r.p;
        int q = r.q;
        EXPECT_EQ(nextDivisorPair(p, q), r.ok) << r.p << ", " << r.q;
        if (r.ok) {
            EXPECT_EQ(p, r.p2);
            EXPECT_EQ(q, r.q2);
        }
    }
}

namespace {

struct Gaussian
{
    long long value;
    bool imaginary;
};

Gaussian times(int a, bool ai, int b, bool bi)
{
    long long v = static_cast<long long>(a) * b;
    if (ai && bi)
        return {-v, false};
    return {v, ai != bi};
}

} // namespace

TEST(MNumeric, FactorPairWalkKeepsTheProduct)
{
    struct Start
    {
        int a;
        bool ai;
        int b;
        bool bi;
        int steps; // successful steps to the last factorisation
    };
    // A walk from 1 visits a = d, -d, d i, -d i for every divisor d: 4 * divisors - 1 steps.
    const Start starts[] = {
        {1, false, 6, false, 15}, {1, false, -6, true, 15}, // imaginary product -6i
        {1, true, 1, true, 1}, // i * i = -1: only -i is left
        {-1, false, 7, false, 5}, // from the second quarter: -7, i, 7i, -i, -7i
    };
    for (const Start& s : starts) {
        int a = s.a;
        bool ai = s.ai;
        int b = s.b;
        bool bi = s.bi;
        const Gaussian product = times(a, ai, b, bi);
        int steps = 0;
        while (nextFactorPair(a, ai, b, bi) && steps < 1000) {
            ++steps;
            const Gaussian now = times(a, ai, b, bi);
            EXPECT_EQ(now.value, product.value);
            EXPECT_EQ(now.imaginary, product.imaginary);
        }
        EXPECT_EQ(steps, s.steps) << s.a << ", " << s.b;
        const long long magnitude = std::llabs(product.value);
        EXPECT_EQ(a, -magnitude);
        EXPECT_TRUE(ai);
    }
}

TEST(MNumeric, FactorPairOrder)
{
    int a = 1;
    bool ai = false;
    int b = 2;
    bool bi = false;
    std::vector<std::pair<int, bool>> seen;
    while (nextFactorPair(a, ai, b, bi))
        seen.emplace_back(a, ai);
    const std::vector<std::pair<int, bool>> expected
        = {{2, false}, {-1, false}, {-2, false}, {1, true}, {2, true}, {-1, true}, {-2, true}};
    EXPECT_EQ(seen, expected);

    int z = 0;
    bool zi = false;
    int w = 5;
    bool wi = false;
    EXPECT_FALSE(nextFactorPair(z, zi, w, wi)); // product 0
    int big = 65536;
    bool bigi = false;
    int big2 = 65536;
    bool big2i = false;
    EXPECT_FALSE(nextFactorPair(big, bigi, big2, big2i)); // product beyond an int
}

} // namespace test_mnumeric
