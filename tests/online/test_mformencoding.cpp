/*
 * Checks the form encoder in both directions: table rows pin the exact bytes, and Qt's own query
 * parser must then return the original fields.
 */
#include "online/net/mformencoding.h"

#include <QUrlQuery>

#include <gtest/gtest.h>

namespace test_mformencoding {

namespace {

TEST(FormEncoding, ValuesCannotSplitOrChangeThePairs)
{
    struct Case
    {
        MFormFields fields;
        QByteArray body;
    };
    // No fields give an empty body, an empty value keeps its equals sign, and a repeated name
    // stays two pairs.
    const Case cases[] = {
        {{}, ""},
        {{{"Name", "Ann"}, {"Email", ""}}, "Name=Ann&Email="},
        {{{"Message", "two words"}}, "Message=two%20words"},
        {{{"Message", "1+1=2 & more #3"}}, "Message=1%2B1%3D2%20%26%20more%20%233"},
        {{{"Message", "100%"}}, "Message=100%25"},
        {{{"Message", QString::fromUtf8("\xc3\xa9t\xc3\xa9 \xe2\x88\x9a")}},
            "Message=%C3%A9t%C3%A9%20%E2%88%9A"},
        {{{"a b", "x"}, {"a b", "y"}}, "a%20b=x&a%20b=y"},
        {{{"Text", "line\r\nnext"}}, "Text=line%0D%0Anext"},
    };
    for (const Case& c : cases) {
        const QByteArray body = formEncode(c.fields);
        EXPECT_EQ(body, c.body);
        // A standard reader gets back exactly the fields sent.
        const QUrlQuery read(QString::fromLatin1(body));
        const auto items = read.queryItems(QUrl::FullyDecoded);
        // Stops on a wrong count, because the loop indexes both lists by the same position.
        ASSERT_EQ(items.size(), c.fields.size()) << body.constData();
        for (int i = 0; i < items.size(); ++i)
            EXPECT_EQ(items.at(i), c.fields.at(i)) << body.constData();
    }
}

} // namespace

} // namespace test_mformencoding
