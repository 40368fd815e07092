// What compiled code sees once the runtime has started, written out as
// text: the entry-point table in its order (each row's name, and its
// function as the first row that has the same one), and every class of the
// class library as registration leaves it, with the run-time class it
// turns into (sizes, the texts of its member, event and property tables,
// the link name and function of each routine). Two start-ups that give the
// same text look the same to compiled code.
#pragma once
#include <string>

// The entry-point table's static rows.
std::string RecordEntryPointTable();
// The classes of the class library, in its order, each found the way
// compiled code finds it (by name where it has one).
std::string RecordClasses();
