#pragma once

class StudyDatabase;

// Creates the three tables of a new database file. Only the bank tool makes new files.
namespace Schema {
void create(StudyDatabase &db);
}
