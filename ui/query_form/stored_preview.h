#pragma once
// The preview of a stored document from a query window's row: by its
// number's prefix through the document kinds registry.
#include <QString>

class QWidget;

// A number stored as a till bill (jxc_posxsd) previews as the POS bill; any
// other by its kind's template (docTemplateFile, which picks the price-free
// variant) with its lines and header variables. Sales ("XS") with cs_cs010
// and purchase receipts ("CJ") with cs_cs011 first ask for the print style.
// A kind without template, an unknown prefix or an empty number does
// nothing; a missing template is named in a box. True when previewed.
bool previewStoredDocument(const QString &djh, QWidget *parent = nullptr);
