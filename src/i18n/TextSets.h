// The four language sets of the text table and the rule that picks one from a language name.
#pragma once

#include <QString>

class Texte;

enum class TextSet { German, French, Italian, English };

// Whole, exact and case-sensitive: "deutsch" or a cut "Französ" means English.
TextSet textSetFor(const QString& sprache);

// Writes the set's values; slots the set leaves unassigned keep what they hold.
void assignTextSet(Texte& texte, TextSet set);
