#pragma once
// Display formats of amounts and quantities as the account set's parameters
// set them, and the labels of the point-of-sale keys.
#include "base/text_safe.h"

// Amounts: symbol csHbfh (or "#" when empty), csXsws decimals.
void setJeEditFormat(NumberFormat &f);       // + decimals, max length decimals + 13
void setJeColumnFormat(NumberFormat &f);     // + currency editor, decimals
void setJeBandColumnFormat(NumberFormat &f); // + currency editor
void setJeFooterFormat(NumberFormat &f);     // "#,0.00;-#,0.00" with csJews decimals
void setJeBandFooterFormat(NumberFormat &f); // "#,0.00;-#,0.00" with csXsws decimals
// Quantities: cbjsNum decimals.
void setSlEditFormat(NumberFormat &f);       // "#;-#" / "#0.00;-#.00"; + decimals, max length
void setSlColumnFormat(NumberFormat &f);     // "#0;-#0" / "#0.00;-#.00"; + currency editor, decimals
void setSlBandColumnFormat(NumberFormat &f); // "#;-#" / "#0.00;-#.00"; + currency editor
void setSlFooterFormat(NumberFormat &f);     // "#0;-#0" / "#0.00;-#.00"
void setSlBandFooterFormat(NumberFormat &f); // "#;-#" / "#0.00;-#.00"


// Label of the key assigned to a point-of-sale function (jxc_gnb.gn_jz of
// gn_name); empty when there is no row. A stored code that is not a number
// raises ConvertError.
QString posKeyName(const QString &functionName);
