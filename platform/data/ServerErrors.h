#pragma once
// What a person is told of a server error: the layer's own message in the session's language, by
// SQLSTATE class, naming the value and the field as the windows show it (data::CaptionOf), never a
// schema, table or column. The server's own text stays with the error as its technical detail.

#include <cstddef>
#include <string>

namespace rtl {
class EDBEngineError;
}

namespace data {

class DataSet;
class Params;

// The fields of one server error, as the server reported them ("" when it did not).
struct ServerError {
  std::string state;       // SQLSTATE
  std::string primary;     // the server's message
  std::string detail;      // its DETAIL
  std::string schema, table, column, constraint;
};

// The layer's message, or "" when the class has none of its own (the server's text is the message:
// the host's packages raise their own texts).
std::string ServerErrorMessage(const ServerError& e);

// A value refused for its field's size (a text too long, a number too large) names no column on
// the server's side: the statement's own values tell which it was. The one value among params (the
// OLD_ ones aside) that cannot fit the size the server gave names the field by its caption, found
// over dataSet when one is given. "" when the error is of another kind, or when none or several of
// the values could be the one.
std::string RefusedValueMessage(const rtl::EDBEngineError& e, const Params& params, const DataSet* dataSet);

// A field that must be filled in, named by its caption: "O campo "Valor" é obrigatório."
std::string RequiredFieldMessage(const std::string& caption);

// Whether the state says the connection is gone (class 08, the server shutting the session down).
bool ConnectionLostState(const std::string& state);

// The messages of a lost connection: the one of a save or query, and the one of a reconnection that
// failed.
//
// A lost connection raises rtl::EDBEngineError with ConnectionLostMessage() and a class-08 SQLSTATE. It is
// kCommitUnknownState ("08007", transaction resolution unknown) only when a COMMIT was sent (in a pipeline or by
// Database::Commit) and its answer did not come: the work may have been saved, and only reading it again tells. Any
// other loss ("08006" and the like) saved nothing of the transaction; a COMMIT whose answer came counts as saved even
// when the connection is found lost right after (the next action is told the loss and makes the connection again).
inline constexpr const char* kCommitUnknownState = "08007";
std::string ConnectionLostMessage();
std::string ReconnectFailedMessage();
// A commit the server answered with a rollback.
std::string TransactionRolledBackMessage();
// A statement libpq would not send on a live connection: nothing of it ran. One with more parameters than the
// protocol carries (tooManyParameters, their number), or refused for another reason (memory).
std::string StatementNotSentMessage(size_t tooManyParameters = 0);
// A statement libpq took on a live connection whose answer it did not give (out of memory): it may have run.
std::string StatementUnansweredMessage();

// A statement the server could not describe holding a text that it may read as a number, by its own rule ('.' the
// decimal separator) where the session writes them otherwise: refused before it runs.
std::string UndescribedNumberMessage(const std::string& text);

// The server's own text as kept for the technical detail: message, DETAIL and SQLSTATE.
std::string TechnicalText(const ServerError& e);

}  // namespace data
