// Telling a table the application names wrongly from one the file lost.
// Every table of the file is a tree in its directory and a row of its
// table list ("sys$tables"); a tree that holds rows and that the list does
// not name is a table whose row the list lost (the list damaged, or put
// back from blocks of another file or another state of this one). Asked
// for a table the list does not name, the engine then answers damage, not
// "no such table". (An empty tree without a row is what a table refused
// half way left in files of earlier programs: no damage.)
#pragma once

struct qndbEngine;

// Called when the table list does not name a table asked for: true, with
// the engine's error set, when the directory holds rows of a table the list
// does not name (damage), or cannot be read; false when the file is sound
// and the table is simply not there.
bool QndbTablesLost(qndbEngine* engine);
