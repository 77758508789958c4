#pragma once

#include "db/SelectionStatements.h"

#include <QRadioButton>
#include <initializer_list>
#include <optional>
#include <utility>

// The meaning of the chosen item of a radio group. Each item is named with what it means, so the
// form may place its items in any order; none when no item is chosen.
template <typename Meaning>
std::optional<Meaning> chosen(std::initializer_list<std::pair<const QRadioButton *, Meaning>> items)
{
    for (const auto &[button, meaning] : items)
        if (button->isChecked())
            return meaning;
    return std::nullopt;
}

// The four answer-status items that the menu's panels and the points tab share.
inline std::optional<SelectionStatements::AnswerStatus> chosenStatus(const QRadioButton *neverAnswered,
                                                                     const QRadioButton *wrongLastTime,
                                                                     const QRadioButton *checked,
                                                                     const QRadioButton *all)
{
    using SelectionStatements::AnswerStatus;
    return chosen<AnswerStatus>({{neverAnswered, AnswerStatus::NeverAnswered},
                                 {wrongLastTime, AnswerStatus::WrongLastTime},
                                 {checked, AnswerStatus::Checked},
                                 {all, AnswerStatus::All}});
}
