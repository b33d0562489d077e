// Who to ask, and who wrote the program: the texts of the help's credits and
// of the graphical key help.
#pragma once

#include <string_view>

namespace qm {

/// Where a student takes questions about an exam or the program.
inline constexpr std::string_view kContactForQuestions = "o professor que vos entregou o exame";

inline constexpr std::string_view kCreditsAuthorLine =
    "Escrito pela equipa de desenvolvimento do Quizmill (\"QM\"): versão 1.00 em 2026, versão 1.10 em 2026.";
inline constexpr std::string_view kCreditsHistory =
    "O Quizmill nasceu para ajudar professores e alunos a praticar em aulas de programação, redes e "
    "Linux: exames em ficheiros de texto simples, encriptados quando é preciso, corridos no terminal ou "
    "numa janela própria. Os planos para as próximas versões passam por mais exercícios gerados e por "
    "melhores relatórios para os professores.";
inline constexpr std::string_view kCreditsWebPage =
    "Página do projecto: consultem o ficheiro README.md que acompanha o código-fonte.";
inline constexpr std::string_view kCreditsContact =
    "Dúvidas ou Sugestões: falem com o vosso professor, ou com quem instalou o Quizmill na vossa escola.";

}  // namespace qm
