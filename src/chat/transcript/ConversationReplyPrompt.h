#pragma once

#include "chat/transcript/WebPayloads.h"
#include "core/Message.h"

#include <QList>
#include <QString>

namespace vantor::ConversationReplyPrompt {

// Quoted passages travel to the engine at the head of the prompt itself:
//
//   <vantor_replies>
//   <reply index="1">
//   <quote>a &lt; b &amp; c</quote>
//   <comment>why?</comment>
//   </reply>
//   </vantor_replies>
//
//   Looks good
//
// Passages and comments escape "&", then "<", then ">", and nothing else;
// every "<" inside them being escaped, the first "</vantor_replies>" is always
// the block's own end. Pure functions, callable from any thread.

inline constexpr QStringView openingTag = u"<vantor_replies>";
inline constexpr QStringView closingTag = u"</vantor_replies>";

// Each anchor's reply is its comment (empty without one).
QString composeFromAnchors(const QString &text, const QList<MessageTextAnchor> &anchors);
// The text unchanged when there are no annotations, else the block and the text.
QString compose(const QString &text, const QList<ConversationAnnotation> &annotations);
// The text after the block, trimmed at both ends; a text that does not start
// with the block (exactly, nothing before it) or never closes it comes back
// unchanged and untrimmed.
QString stripReplies(const QString &text);
// The annotations of the block in document order, leaving out replies whose
// quote and comment are both empty; empty when there is no block or it is not
// well-formed XML.
QList<ConversationAnnotation> parseAnnotations(const QString &text);

} // namespace vantor::ConversationReplyPrompt
