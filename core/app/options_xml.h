// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include <QByteArray>
#include <QString>

class TiXmlElement;

namespace vantelo {

// How Options.xml spells what it holds, both ways.

// The text of a value as TinyXML read it: UTF-8, where every byte that is not
// part of a valid sequence reads as U+FFFD and a leading U+FEFF is kept as a
// character.
QString ValueText(const std::string& value);

// The whole file for this root element: a declaration, then the element and
// everything in it, indented as TinyXML indents. TinyXML's own printer writes
// some values in a form its reader reads differently: spaces at either end of
// an element's text or two in a row are condensed away, a byte-order mark at
// its start is skipped as white space, and a byte that is not UTF-8 swallows
// the escape written after it. So values are spelled here: '&', '<', '>' and
// '"' as entity references; control characters, and the spaces and the mark
// that the reader would drop from element text, as character references;
// bytes that are not UTF-8 as U+FFFD, as ValueText() reads them; the values
// of a declaration inside the root too, which TinyXML writes unescaped. Read
// back, the text gives the same tree, which prints the same.
QByteArray PrintOptionsXml(const TiXmlElement& root);

}  // namespace vantelo
