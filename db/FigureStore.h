#pragma once

class RowSet;
class StudyDatabase;

// Figures are bank data that never change and make up most of the file: sets of questions leave
// them out and read the current question's figures by id when they are shown.
namespace FigureStore {

// Adds QUEST_FIG and EXPLAIN_FIG to a set of question rows as columns read on demand.
void attach(RowSet &questions, StudyDatabase &db);

}  // namespace FigureStore
