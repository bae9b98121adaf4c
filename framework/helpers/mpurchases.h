#pragma once
// Things to buy, believable prices for them and believable amounts handed to the cashier, for the
// money word problems. Amounts are dollars; every draw is the calling thread's programRand().
#include "foundation/text/cstring.h"

struct MPurchaseItem
{
    const char* item; // with its article: "a sweater", "shoes"
    int lowestPrice; // whole dollars
    int highestPrice;
};

constexpr int kPurchaseItemCount = 39;
const MPurchaseItem& purchaseItemRow(int i);

// A row drawn with programRand() % 39, drawn again while its highest price exceeds a positive cap.
// False, with an empty item and prices 0 and no draw, when no row fits the cap (a cap of 1 or 2).
bool randomPurchaseItem(CString& item, int& lowestPrice, int& highestPrice, int cap);
// A price between the two that prefers round amounts and amounts just below them (4.99, 19.95, 9.50).
double randomPrice(int lowest, int highest);
// An item and its price. kind 3: a whole price of at most cap (a cap of 0 or less: no upper bound);
// kind 1: a price with cents; other kinds: any. anyCents draws the cents uniformly over the whole range
// instead of randomPrice: one draw when the range spans at most 32768 cents, two combined otherwise.
// False, with an empty item and price 0, when the item or its price cannot be met.
bool randomPurchase(CString& item, double& price, int kind, int cap, bool anyCents);
// The whole-dollar amount a customer hands over for the price: the next dollar, 5, 10, 20, 50 or 100.
int randomAmountTendered(double price);
