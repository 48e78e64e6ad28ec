/*
 * Holds the product-information globals that setProductInfo assigns. They are empty QStrings until
 * it runs, so it must be called before titles or default rows read them.
 */
#include "books/para.h"

QString vendorWebSite;
QString vendorTele;
QString vendorSlogan;
QString vendorChatIds;
QString vendorHotlines;
QString vendorName;
QString vendorShortName;
QString brandName;
QString productVersion;

// The web address and hotline are placeholders; a reseller sets them here
// (see README).
void setProductInfo()
{
    vendorWebSite = QStringLiteral("https://www.example.com/");
    vendorTele = QStringLiteral("400-000-0000");
    vendorSlogan = QStringLiteral("专注医疗器械经营管理");
    vendorChatIds = QStringLiteral("10000000  10000001");
    vendorHotlines = QStringLiteral("400-000-0000  000-00000000");
    vendorName = QStringLiteral("Tamsel");
    vendorShortName = QStringLiteral("Tamsel");
    brandName = QStringLiteral("Tamsel");
    productVersion = QStringLiteral("2023V2");
}
