// The update's own message, for the check that the text table does not know yet.
#pragma once

#include <QString>

// Told when the signature or a checksum does not match; in the language of `sprache`, chosen
// as the text table chooses its set.
QString txt_Update_nicht_echt(const QString& sprache);
