#pragma once
// Product information: constants of the build, read by titles and default rows.
#include <QString>

extern QString vendorWebSite;
extern QString vendorTele;
extern QString vendorName;
extern QString vendorShortName;
extern QString brandName;
extern QString productVersion;
// The product title that follows brandName in window captions.
inline const QString productTitle = QStringLiteral("Halvora");

void setProductInfo();
