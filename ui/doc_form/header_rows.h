#pragma once
// Rows of the kit's header fields as the entry tabs lay them out: the
// handler list with its staff picker button, and the note with its phrase
// button where the kind has one.
class DocHeaderFields;
class QHBoxLayout;

QHBoxLayout *handlerRow(const DocHeaderFields &header);
QHBoxLayout *noteRow(const DocHeaderFields &header);
