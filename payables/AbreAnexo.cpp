/*
 * Stores an attachment's bytes on disk and hands the resulting path to an opener. GravaAnexo joins
 * PastaAnexos and NomeArquivoAnexo into the path it writes and returns; AbreComProgramaAssociado
 * then passes a path to the opener held by Abridor, which is XdgOpen until DefineAbridorArquivo
 * sets another. The folder and the opener live in function-local statics, so each is set up on
 * first use and shared from then on.
 */
#include "payables/AbreAnexo.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/rtl/Exceptions.h"

extern char** environ;

namespace payables {

// Both separators count on any platform: "notas/a.pdf" and "C:\notas\a.pdf" give "a.pdf", while
// "notas/" leaves nothing and gives "anexo".
std::string NomeArquivoAnexo(std::string_view nome) {
  const size_t barra = nome.find_last_of("/\\");
  std::string base(barra == std::string_view::npos ? nome : nome.substr(barra + 1));
  if (base.empty() || base == "." || base == "..") return "anexo";
  return base;
}

const std::string& PastaAnexos() {
  // If the lambda throws, the static stays uninitialised and the next call tries again.
  static const std::string pasta = [] {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* tmp = std::getenv("TMPDIR");
    std::string modelo = std::string(runtime && *runtime ? runtime : tmp && *tmp ? tmp : "/tmp") + "/velor-anexos-XXXXXX";
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null.
    std::vector<char> buf(modelo.begin(), modelo.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data()))
      throw rtl::Exception("Não foi possível criar a pasta dos anexos: " + std::string(std::strerror(errno)));
    return std::string(buf.data());
  }();
  return pasta;
}

std::string GravaAnexo(std::string_view nome, const std::string& bytes) {
  const std::string caminho = PastaAnexos() + "/" + NomeArquivoAnexo(nome);
  const int fd = ::open(caminho.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) throw rtl::Exception("Não foi possível gravar o arquivo " + caminho + ": " + std::strerror(errno));
  struct stat st {};
  // The file is emptied only once it is known to be a regular one, hence no O_TRUNC above. The
  // mode given to open counts only for a new file, so fchmod sets it on an existing one too.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ftruncate(fd, 0) != 0 || fchmod(fd, 0600) != 0) {
    ::close(fd);
    throw rtl::Exception("Não foi possível gravar o arquivo " + caminho);
  }
  size_t escrito = 0;
  while (escrito < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + escrito, bytes.size() - escrito);
    // A signal may interrupt the write, and a write may take only part of the bytes; the loop goes
    // on from escrito.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      throw rtl::Exception("Não foi possível gravar o arquivo " + caminho + ": " + std::strerror(errno));
    }
    escrito += static_cast<size_t>(n);
  }
  // Closing can still report a failed write, so the path is returned only after it succeeds.
  if (::close(fd) != 0) throw rtl::Exception("Não foi possível gravar o arquivo " + caminho);
  return caminho;
}

namespace {

// The desktop's opener, run without a shell; its status says whether a handler took the file.
bool XdgOpen(const std::string& caminho) {
  std::vector<char*> argv = {const_cast<char*>("xdg-open"), const_cast<char*>(caminho.c_str()), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

AbridorArquivo& Abridor() {
  static AbridorArquivo abridor = XdgOpen;
  return abridor;
}

}  // namespace

// An empty function brings XdgOpen back.
void DefineAbridorArquivo(AbridorArquivo abridor) { Abridor() = abridor ? std::move(abridor) : AbridorArquivo(XdgOpen); }

bool AbreComProgramaAssociado(const std::string& caminho) { return Abridor()(caminho); }

}  // namespace payables
