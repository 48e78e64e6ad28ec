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
// The layer serves only the connections opened through it by name (the
// program's own book connections, see Connection::open). A connection that
// does not sync (pragma synchronous=off) gets its journal writes passed
// straight through, and every write to a database file first puts out what
// its journal gathered: the journal never lags behind the pages it guards.
//
// installJournalBuffer() registers the layer (idempotent, not as the default)
// and returns its name, for sqlite3_open_v2 or a "file:...?vfs=" name.
const char *installJournalBuffer();
