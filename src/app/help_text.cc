/*
 * Builds the command-line help as one Portuguese text and prints it to the terminal. helpText
 * rebuilds the string on every call: two blank lines, then six sections appended in a fixed order
 * through addSection. Each section is a rule line, its title, a second rule line and a blank line,
 * followed by its body lines. The last section opens with a version line built from versionString
 * and goes on with the credits constants. printHelp clears the screen and writes that string to
 * stdout; no state is kept between calls.
 */
#include "app/help_text.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "config/credits.h"
#include "config/settings.h"
#include "util/screen.h"

namespace qm {

namespace {

// Frame drawn above and below every section title; each title is itself a line of asterisks with
// words in it, so it reads as a rule with a label.
constexpr std::string_view kRule = "/***********************************************/";

// Appends a section to text; for title "T" and lines {"a", ""} it adds rule, "T", rule, an empty
// line, "a" and an empty line, each ending in '\n'. Nothing is added between sections, so a
// section's own trailing "" entries are what leave blank lines before the next rule.
void addSection(std::string& text, std::string_view title, std::initializer_list<std::string_view> lines) {
  // The default std::string_view is empty, so appending it adds nothing and push_back leaves a
  // lone '\n', the blank line under the header.
  for (std::string_view line : {kRule, title, kRule, std::string_view()}) {
    text.append(line);
    text.push_back('\n');
  }
  // Body lines are views into the caller's strings and literals, read only during this call; an
  // empty entry becomes a blank line.
  for (std::string_view line : lines) {
    text.append(line);
    text.push_back('\n');
  }
}

}  // namespace

std::string helpText() {
  // The text opens with two empty lines before the first rule.
  std::string text = "\n\n";
  // Usage of the built-in exams, the --progLang and --print switches, -q, question files with and
  // without a password, and how to leave mid-run.
  addSection(text, "/*********** PROGRAMMING EXERCISES... **********/", {
      "Para correr exames pré-feitos (sem ficheiro), de Programação:",
      "./Quizmill --run precedence-simple",
      "./Quizmill --run precedence-medium",
      "./Quizmill --run for-loops-simple",
      "./Quizmill --run for-loops-odds",
      "./Quizmill --run decimals-simple",
      "",
      "Para alterar a linguagem de programação, usar o argumento --progLang, e usar \"c\", \"cpp\" (ou \"c++\"), "
      "\"cSharp\", \"java\", \"python\" (ou \"py\")...",
      "./Quizmill --run precedence-simple --progLang c",
      "",
      "Para correr simplesmente os imprimir no ecrã, usar --print em vez de --run...",
      "./Quizmill --print precedence-simple",
      "",
      "Para especificar o número de perguntas desse exame, adicionar um -q x ao fim do comando, onde x é o "
      "número de perguntas...",
      "Exemplo para 15 perguntas: ./Quizmill --run for-loops-odds -q 15",
      "Se forem usadas estas opções, e mencionado um ficheiro, o ficheiro será ignorado e não lido...",
      "",
      "Como usar para praticar testes de ficheiros:",
      "./Quizmill [ficheiro.txt]",
      "./Quizmill [ficheiro.txt] --password <palavra-passe> (se tiver)",
      "(Ou arrastem um ficheiro de texto com perguntas para cima do executável...)",
      "",
      "Para sair a meio do programa sem o bloquear, responder duas vezes :q! e ele terminará.",
      "",
  });
  // Options that apply to every run: shuffling, start and stop positions, encryption and
  // decryption, reports, version and run-once checks, and the terminal or graphical mode.
  addSection(text, "/************** GLOBAL OPTIONS... **************/", {
      "--shuffleQuestionsOff -> Deixa de baralhar as perguntas, útil para laboratórios com sequências bem "
      "definidas...",
      "--shuffleOptionsOff -> Deixa de baralhar as opções das perguntas...",
      "--startAt <position> -> Começa as perguntas na questão <position>...",
      "--stopAt <position> -> Termina as perguntas na questão <position>...",
      "",
      "--encryptFile <ficheiro> [--password <palavra-passe>] -> Encripta o ficheiro com a password escolhida...",
      "--notDecryptable -> Não deixa o ficheiro do exame ser desencriptado...",
      "--showFullHash -> Mostra a hash completa na encriptação...",
      "--decryptFile <ficheiro> [--password <palavra-passe>] -> Decripta o ficheiro com a password escolhida...",
      "--password <palavra-passe> -> Usado para abrir ficheiros, encriptar e desencriptar...",
      "--makePasswordIndependent <ficheiroEncriptado> -> Faz com que o exame encriptado abra sem pedir "
      "password...",
      "--forceArguments <ficheiro> <opções> -> Usado para abrir forçar opções no ficheiro dado...",
      "--writeReport -> Activa a geração de relatórios de cada exame (por defeito ligada no modo de exame)...",
      "--minVersion <numero> -> Versão mínima do software requerida pelo exame. \"99\" corresponde a "
      "\"0.99\"...",
      "--runOnlyOnce <1|0> -> Se ligada (ou forçada nos argumentos), o exame só corre uma única vez e não "
      "deixa correr mais...",
      "--removeRunOnlyOnceProtections <ficheiro> -> Se for inserido com a palavra-passe principal, remove as "
      "protecções para o exame ser corrido novamente...",
      "--terminal 0 - Define se usamos o modo de terminar (1) ou gráfico (0)...",
      "",
  });
  // Teaching tools: asking a random student list and exporting exams to CSV with its padding and
  // column options.
  addSection(text, "/********** FERRAMENTAS FORMATIVAS... **********/", {
      "Fazer perguntas a uma lista aleatória de alunos: --students students.txt",
      "Exportar exames para CSV: ./QM testes.txt --exportToCSV exported.csv -q 4 --csvPadding 5 "
      "--csvOptionsStartOn",
      "   --exportToCSV exported.csv - Define o ficheiro a exportar...",
      "   -q 4 - Define o número de questões...",
      "   --csvPadding 5 - Define o número de colunas em padding...",
      "   --csvOptionsStartOn - Define a coluna que tem as opções...",
      "--cheaterReports - Alguns registos durante o exame...",
      "",
  });
  // Web authentication and result-sending options; its three trailing empty entries leave three
  // blank lines before the next section.
  addSection(text, "/*********** AUTENTICAÇÃO VIA WEB... ***********/", {
      "Definir link de autenticação: --webAuthUrl http://example.com/auth.php",
      "Definir link para enviar as notas: --webGradeUrl http://example.com/grade.php",
      "Definir link para enviar os relatórios: --webReportUrl http://example.com/report.php",
      "Definir utilizador a autenticar via web ao correr exame: --webAuthUser dovrin",
      "",
      "",
      "",
  });
  // Exam, mental and retry modes and how they switch each other, then the generators for folder,
  // moving-folder and file-permission exercises.
  addSection(text, "/*** CRIAR EXERCÍCIOS PARA PRATICAR LINUX... ***/", {
      "Para entrar no modo de exame, usar o parâmetro --examMode (por defeito off):",
      "(Se entrarem em modo de exame, relatórios são gerados, caso contrário, só se usarem o parâmetro "
      "--writeReport...",
      "Quizmill --examMode ficheiro",
      "Se ligado usado o --examMode, o --mentalMode é desligado...",
      "",
      "Para entrar no modo mental, usar o parâmetro --mentalMode (por defeito off):",
      "Quizmill --mentalMode ficheiro",
      "Com o --mentalMode, não surgirão números, e o utilizador não terá perguntas certas ou erradas...",
      "Se ligado o --mentalMode, o --retryOff é activado (não repetirá as respostas falhadas)...",
      "",
      "Para desligar a repetição das erradas no fim, usar o parâmetro --retryOff (por defeito on):",
      "Quizmill --retryOff ficheiro",
      "Se activado o --retryOff, o utilizador não voltará a responder às perguntas que falhou...",
      "No modo de exame, as perguntas vão para o fim da lista para serem repetidas, APENAS se se clicar no "
      "enter sem responder nada...",
      "",
      "Como usar para criar ficheiros de prática de pastas:",
      "./Quizmill --folderChallenge",
      "./Quizmill --folderChallenge -n 20",
      "",
      "Como usar para criar exercícios de mover pastas:",
      "./Quizmill --movingFolders",
      "./Quizmill --movingFolders -q 20 -> Definir 20 perguntas...",
      "",
      "Como usar para criar ficheiros de testes de permissões:",
      "(O -q define o número de perguntas (questions), e o -o o número de opções de cada pergunta)",
      "./Quizmill --createFilePermissions -q 2 -o 4",
      "./Quizmill --createFilePermissions --askMasks -q 2 -o 4",
      "./Quizmill --createFilePermissions --hardQuestions -q 2 -o 4",
      "./Quizmill --createFilePermissions --hardQuestions --askMasks -q 2 -o 4",
      "",
  });
  // Format of question files: [Q] questions, [1] and [0] options, [W] written answers.
  addSection(text, "/******* HOW TO CREATE QUESTION FILES... *******/", {
      "De momento, aceita ficheiros de texto, e as perguntas têm de começar pela tag [Q], seguidas de opções "
      "que começam por [1] se forem as certas, ou [0] se forem as erradas...",
      "",
      "Para perguntas de resposta directa, usar [W] em vez de [0] ou [1], uma única [W] seguida da resposta, e "
      "a resposta será avaliada de acordo com o número de linhas certas respondidas...",
      "",
      "O programa encarrega-se de baralhar as perguntas, e em cada uma, baralhar as opções. Se só possuir "
      "perguntas certas (tudo com [1] antes de cada opção), ele mostrará só a pergunta, e após pressionarem "
      "uma tecla, as respostas.",
      "",
  });
  // Held in a named string so the view the section keeps of it stays valid while addSection reads
  // it.
  const std::string version = "Quizmill Version " + std::string(versionString) + ".";
  // Version line followed by the credits constants, each separated by an empty line; the constants
  // must convert to std::string_view.
  addSection(text, "/*************** FINAL CREDITS... **************/", {
      version,
      "",
      kCreditsAuthorLine,
      "",
      kCreditsHistory,
      "",
      kCreditsWebPage,
      "",
      kCreditsContact,
      "",
  });
  // Returned by value; every call builds the whole text afresh.
  return text;
}

// Clears the terminal, then writes the full help text in a single call.
void printHelp() {
  clearScreen();
  // fputs adds no newline of its own; the text already ends with one from its last section line.
  std::fputs(helpText().c_str(), stdout);
}

}  // namespace qm
