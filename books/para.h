#pragma once
// Product information: constants of the build, read by titles and default rows.
#include <QString>

extern QString vendorWebSite;
extern QString vendorTele;
// The contact form's slogan, two chat account numbers and two telephone
// numbers (each pair separated by two blanks): placeholders like the above.
extern QString vendorSlogan;
extern QString vendorChatIds;
extern QString vendorHotlines;
extern QString vendorName;
extern QString vendorShortName;
extern QString brandName;
extern QString productVersion;
// The product title that follows brandName in window captions.
inline const QString productTitle = QStringLiteral("Halvora");

void setProductInfo();
