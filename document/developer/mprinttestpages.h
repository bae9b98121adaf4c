#pragma once
// The rows of the object pages of the developer print test (4 to 24): numbers, terms, expressions,
// relations, styled text, graphs, figures and stacked lines, each page a family of one kind.
#include <QString>

#include <memory>
#include <vector>

class MPrintable;

namespace docops {

using MPrintTestRows = std::vector<std::unique_ptr<MPrintable>>;

// The page's objects in print order; empty for an index outside 4 to 24.
MPrintTestRows printTestRows(int index);
// The short name pages 6 to 24 give their test-data lines; empty for the other indices.
QString printTestName(int index);

} // namespace docops
