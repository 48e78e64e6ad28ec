#include "books/para.h"

QString vendorWebSite;
QString vendorTele;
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
    vendorName = QStringLiteral("Tamsel");
    vendorShortName = QStringLiteral("Tamsel");
    brandName = QStringLiteral("Tamsel");
    productVersion = QStringLiteral("2023V2");
}
