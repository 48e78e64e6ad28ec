#pragma once
// Write buffering of the rollback journal.
//
// SQLite writes the original of every page a transaction changes to the
// rollback journal as it goes, in three small writes per page (page number,
// page, checksum). A posting that rewrites thousands of scattered ledger rows
// spends much of its time in those system calls. The journal is only relied
// on from the moment SQLite syncs it, and SQLite syncs it before it writes
// any page of the database file; so its appends can be gathered in memory and
// written in large pieces, at the latest when SQLite syncs, reads, sizes,
// truncates or closes it. The database file itself is never buffered.
//
// installJournalBuffer() puts a thin file layer over the default one and
// makes it the default for every connection of the process (idempotent).
void installJournalBuffer();
