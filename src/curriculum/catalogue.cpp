/*
 * Turns constant tables of lessons, signs, codes and practice entries into the stages of a Morse
 * course, and answers questions about them. Small helpers convert rows into lessons and numbered
 * blocks, one builder per stage puts these together with its texts, and the results are kept in
 * one list that is filled on first use and only read afterwards. The learner's trail copies stages
 * from that list and adds personal ones made from the callsign and the name. Practice entries are
 * filtered at request time against what a stage has taught up to a given block.
 */
#include "curriculum/catalogue.h"

#include "morse/morse.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <span>
#include <vector>

namespace tonikey::curriculum {
namespace {

using namespace Qt::StringLiterals;

// Every text below is shown to the learner exactly as written (UTF-8).

struct LessonRow {
    const char *title;
    const char *idea;
};

// A single-sign item whose meaning is derived (phonetic word or digit name).
struct SignRow {
    // Block number, counted from 1 as in ItemRow. By position it also matches a row of the stage's
    // lesson table: the sign S has lesson 3 and goes with the third LessonRow.
    int lesson;
    // Serves both as the item's text and as the input from which its meaning is worked out, so it
    // has to be in a form that the meaning function takes: here one capital letter or one digit.
    const char *sign;
    const char *hint;
};

// Empty texts stand for an absent short gloss or hint.
struct ItemRow {
    int lesson; // block number, from 1
    // The exact text of the item, and the key by which practice phrases find it. Case, digits and
    // signs must match a word of the phrase one for one, or that word passes as one that the stage
    // does not teach.
    const char *text;
    const char *shortText;
    const char *meaning;
    const char *hint;
};

// Row n introduces block n of the stage, and nothing but the position links them. Inserting or
// moving a row therefore means renumbering alfabetoSigns as well, and the blurb in makeAlfabeto()
// states the number of lessons by hand. Some texts lean on the order too: the fourth calls the
// third the previous lesson when it says that W and G mirror D and U.
constexpr LessonRow alfabetoLessons[] = {
    {"O ponto e o traço",
     "Todo o código Morse é feito de só dois sons: o curto, o dit, e o longo, o dah, que dura três "
     "dits. E e T são esses dois sons sozinhos, e por isso são as letras mais curtas que existem."},
    {"Dois sinais",
     "Com dois elementos só há quatro combinações, e todas são letras. Elas formam dois pares de "
     "espelhos, em que cada dit vira dah e cada dah vira dit: I e M, A e N."},
    {"Três sinais, primeira parte",
     "S e O são espelhos de três elementos iguais e juntos formam o SOS. U e D são o mesmo som de "
     "trás para frente: U é o I seguido de um dah, D é o T seguido de dois dits."},
    {"Três sinais, segunda parte",
     "Completam as oito combinações de três elementos, em mais dois pares de espelhos: R e K, W e "
     "G. W e G também são os espelhos de D e U, da lição anterior. Quem domina esta lição já "
     "conhece metade do alfabeto."},
    {"Quatro sinais que começam com dit",
     "H e V crescem a partir do S: quatro dits, ou três dits e um dah. F e L são o mesmo som de "
     "trás para frente, com um único dah escondido entre dits: preste atenção em qual posição ele "
     "aparece."},
    {"Quatro sinais em espelho",
     "Dois pares de espelhos perfeitos. B e J: um elemento diferente na frente e três iguais "
     "depois. P e X: os elementos de fora são iguais e os dois do meio também."},
    {"As letras do CQ",
     "As últimas e as de ritmo mais marcante. C e Y começam como o K; Q e Z começam como o G. C "
     "seguido de Q é o CQ, a chamada geral que abre quase todo contato."},
};

// Meaning: the letter's phonetic word.
constexpr SignRow alfabetoSigns[] = {
    {1, "E",
     "Um único dit, o som mais curto do código. É também uma das letras mais usadas do português."},
    {1, "T", "Um único dah. É o espelho do E: troque o ponto pelo traço e um vira o outro."},
    {2, "I", "di-dit: dois dits rápidos, como um piscar."},
    {2, "M", "dah-dah: dois dahs. É o espelho do I."},
    {2, "A", "di-dah: começa curto e termina longo."},
    {2, "N", "dah-dit: o A ao contrário."},
    {3, "S", "di-di-dit: três dits. É o S do SOS."},
    {3, "O", "dah-dah-dah: três dahs, o espelho do S. O SOS é S, O, S."},
    {3, "U", "di-di-dah: dois dits e um dah no fim."},
    {3, "D", "dah-di-dit: um dah e dois dits. É o U tocado de trás para frente."},
    {4, "R", "di-dah-dit: um dah entre dois dits."},
    {4, "K", "dah-di-dah: o espelho do R. Sozinho, no fim do câmbio, quer dizer: pode transmitir."},
    {4, "W", "di-dah-dah: um dit e dois dahs."},
    {4, "G", "dah-dah-dit: o espelho do W."},
    {5, "H", "di-di-di-dit: quatro dits. Conte com calma: é o S com um dit a mais."},
    {5, "V", "di-di-di-dah: três dits e um dah, como o início da Quinta de Beethoven."},
    {5, "F", "di-di-dah-dit: o dah vem na terceira posição."},
    {5, "L", "di-dah-di-dit: o dah vem na segunda posição."},
    {6, "B", "dah-di-di-dit: um dah e três dits."},
    {6, "J", "di-dah-dah-dah: um dit e três dahs. É o espelho do B."},
    {6, "P", "di-dah-dah-dit: dois dahs dentro de dois dits."},
    {6, "X", "dah-di-di-dah: dois dits dentro de dois dahs. É o espelho do P."},
    {7, "C", "dah-di-dah-dit: ritmo de galope. É o K com um dit no fim."},
    {7, "Y", "dah-di-dah-dah: começa como o C e termina em dah."},
    {7, "Q", "dah-dah-di-dah: o G com um dah no fim."},
    {7, "Z", "dah-dah-di-dit: o G com um dit no fim."},
};

// The order carries the counting rule: the second row teaches 1 to 4 by their leading dits, and
// the third derives 6 to 9 from their leading dahs plus five, so two dahs give 2 + 5 = 7. The
// third text refers back to the previous lesson, so these two rows have to stay next to each
// other.
constexpr LessonRow numerosLessons[] = {
    {"Os extremos", "Todo número tem exatamente cinco elementos, e isso torna os números a parte "
                    "mais lógica do código. O 5 é feito só de dits e o 0 só de dahs: são os dois "
                    "extremos, e um é o espelho do outro."},
    {"Começando com dit",
     "De 1 a 4 o número começa com dits e termina com dahs. Basta contar os dits do começo: um dit "
     "é 1, dois dits é 2, até o 4. Com cinco dits você já sabe: é o 5."},
    {"Começando com dah", "De 6 a 9 a lógica se inverte: o número começa com dahs e termina com "
                          "dits. Conte os dahs do começo e some cinco. Cada um é o espelho de um "
                          "número da lição anterior: 6 e 1, 7 e 2, 8 e 3, 9 e 4."},
};

// Meaning: "Número {digit}".
constexpr SignRow numerosSigns[] = {
    {1, "5", "di-di-di-di-dit: cinco dits. É o único número só de pontos."},
    {1, "0",
     "dah-dah-dah-dah-dah: cinco dahs, o espelho do 5. Em concursos às vezes é abreviado como um "
     "T."},
    {2, "1", "di-dah-dah-dah-dah: um dit e quatro dahs. Um dit no começo, número 1."},
    {2, "2", "di-di-dah-dah-dah: dois dits e três dahs."},
    {2, "3", "di-di-di-dah-dah: três dits e dois dahs."},
    {2, "4", "di-di-di-di-dah: quatro dits e um dah no fim."},
    {3, "6", "dah-di-di-di-dit: um dah, e 1 + 5 = 6. É o espelho do 1."},
    {3, "7", "dah-dah-di-di-dit: dois dahs, 2 + 5 = 7. É o 7 do 73."},
    {3, "8", "dah-dah-dah-di-dit: três dahs, 3 + 5 = 8. Dois deles, 88, são abraços."},
    {3, "9", "dah-dah-dah-dah-dit: quatro dahs, 4 + 5 = 9. É o 9 do 599."},
};

// These rows line up with the lesson numbers in codigosItems, so moving one requires the same
// renumbering there; otherwise a title would head the wrong codes. The numbers also decide when a
// practice phrase comes up, since it waits for the latest lesson among its codes.
constexpr LessonRow codigosLessons[] = {
    {"Chamar", "Todo contato começa com uma chamada geral. CQ avisa que você procura alguém, DE "
               "separa os indicativos e K entrega a vez. Com só essas três peças você já monta a "
               "frase mais ouvida em CW: CQ CQ DE PR8JVN K."},
    {"Responder",
     "Quem responde confirma que ouviu e agradece. R diz que tudo foi recebido, TU e TNX "
     "agradecem, e GE cumprimenta à noite. São códigos curtos porque se repetem em todo câmbio."},
    {"Reportagem", "Depois do cumprimento vem a reportagem: como o seu sinal chega. RST são três "
                   "números, legibilidade, força e tom. 599 é o sinal perfeito e 5NN é o mesmo 599 "
                   "enviado mais rápido, com N no lugar do 9."},
    {"A conversa",
     "Com a reportagem trocada, a conversa segue: o nome do operador, o tempo, a estação. HR diz "
     "que algo é daqui, ES liga as ideias e BK devolve a vez sem cerimônia."},
    {"Gentilezas",
     "O CW tem um vocabulário próprio de cortesia. FB elogia, OM é o colega, YL é a colega e 88 "
     "manda um abraço carinhoso. Estes códigos fazem um contato soar amigável."},
    {"Despedida",
     "Todo bom contato termina com estilo. 73 são as saudações que todo radioamador troca, CUL "
     "promete um novo contato e GL deseja boa sorte. Ouviu 73, o QSO está acabando."},
};

// Besides being shown, the text of each row is what practicePool() compares with the words of
// codigosPhrases. 599 and 5NN are rows of lesson 3 and so tie a phrase to that lesson, while 579
// has no row and passes as an ordinary word: UR RST 579 depends on UR and RST alone. Adding a code
// here can thus move existing phrases to a later lesson.
constexpr ItemRow codigosItems[] = {
    {1, "CQ", "chamada geral", "Chamada geral: alguém na escuta quer fazer contato?",
     "dah-di-dah-dit dah-dah-di-dah: o ritmo mais conhecido do CW. Quem chama costuma repetir três "
     "vezes: CQ CQ CQ."},
    {1, "DE", "de", "\"De\": separa quem você chama de quem está chamando",
     "dah-di-dit dit: o D e um E curtinho. Vem sempre entre o indicativo chamado e o de quem "
     "chama."},
    {1, "K", "câmbio", "Câmbio: pode transmitir",
     "dah-di-dah: o fim de cada câmbio. Ouviu K, é a sua vez."},
    {1, "PSE", "por favor", "Please, por favor: PSE K pede uma resposta",
     "di-dah-dah-dit di-di-dit dit: o P, o S e um E no fim. Cabe antes de qualquer pedido e deixa "
     "o câmbio mais educado."},
    {2, "R", "recebido", "Recebido, entendido",
     "di-dah-dit: curto, longo, curto. Só mande R se tiver copiado tudo; se faltou algo, peça para "
     "repetir."},
    {2, "TU", "obrigado", "Thank you, obrigado, quase sempre no fim do câmbio",
     "dah di-di-dah: o T e o U. Nos concursos, um TU rápido encerra o contato e já convida o "
     "próximo."},
    {2, "TNX", "obrigado", "Thanks, obrigado: a forma mais longa de agradecer",
     "dah dah-dit dah-di-di-dah: T, N e X. Mais longo que o TU, combina com os câmbios sem "
     "pressa."},
    {2, "GE", "boa noite", "Good evening, boa noite (GM bom dia, GA boa tarde)",
     "dah-dah-dit dit: o G e o E, que passa num piscar. Num DX, vale pensar no horário do colega: "
     "pode ser manhã do lado de lá."},
    {3, "UR", "seu", "Your, seu: UR RST 599 é \"seu RST é 599\"",
     "di-di-dah di-dah-dit: U e R. Soa como \"your\" em inglês e quase sempre vem antes da "
     "reportagem."},
    {3, "RST", "reportagem", "Readability, Strength, Tone: legibilidade, força e tom do sinal",
     "di-dah-dit di-di-dit dah: R, S e T, uma letra para cada número da reportagem, na mesma "
     "ordem."},
    {3, "599", "sinal perfeito", "Reportagem RST perfeita: legibilidade 5, sinal 9, tom 9",
     "Cinco dits e dois 9 longos: di-di-di-di-dit dah-dah-dah-dah-dit dah-dah-dah-dah-dit."},
    {3, "5NN", "599 rápido", "599 abreviado: N vale 9 em concursos (mais rápido de enviar)",
     "di-di-di-di-dit dah-dit dah-dit: cada N economiza três dahs do 9. Nos concursos, quase todo "
     "mundo recebe 5NN."},
    {4, "OP", "operador", "Operator, operador: OP DAVOR é \"o operador é Davor\"",
     "dah-dah-dah di-dah-dah-dit: três dahs e o P. Mande o nome duas vezes para facilitar a cópia: "
     "OP ANA ANA."},
    {4, "HR", "aqui", "Here, aqui: HR WX é \"o tempo aqui\"",
     "di-di-di-dit di-dah-dit: o H de quatro dits e o R. Conte os dits do H com calma para não "
     "confundir com o S."},
    {4, "ES", "e", "\"E\": liga palavras, como em TNX ES 73",
     "dit di-di-dit: E e S, quatro dits com uma pausa depois do primeiro. Sem a pausa, vira H."},
    {4, "WX", "tempo", "Weather, o tempo: WX HR SOL é \"aqui faz sol\"",
     "di-dah-dah dah-di-di-dah: W e X. O tempo é assunto garantido num papo longo: WX HR CHUVA ES "
     "FRIO."},
    {4, "BK", "volta", "Break: câmbio rápido, de volta para você",
     "dah-di-di-dit dah-di-dah: B e K. Passa a vez na hora, sem repetir os indicativos, quando o "
     "papo está animado."},
    {5, "FB", "muito bom", "Fine business: muito bom, excelente",
     "di-di-dah-dit dah-di-di-dit: F e B. Serve para elogiar tudo: o sinal, a antena, o próprio "
     "contato."},
    {5, "OM", "o colega", "Old man: o colega radioamador, de qualquer idade",
     "dah-dah-dah dah-dah: cinco dahs, três e dois. Respeite a pausa entre o O e o M: sem ela, "
     "cinco dahs seriam o número 0."},
    {5, "YL", "a colega", "Young lady: a colega radioamadora",
     "dah-di-dah-dah di-dah-di-dit: Y e L. Vale para qualquer radioamadora; a esposa é a XYL."},
    {5, "88", "beijos e abraços", "Beijos e abraços: carinho, geralmente para a YL",
     "dah-dah-dah-di-dit dah-dah-dah-di-dit: dois 8 iguais. Entre colegas que acabaram de se "
     "conhecer, o normal é o 73."},
    {6, "73", "saudações", "Saudações cordiais, a despedida clássica do radioamador",
     "dah-dah-di-di-dit di-di-di-dah-dah: o 7 e o 3, um o reverso do outro."},
    {6, "CUL", "até logo", "See you later: até a próxima",
     "dah-di-dah-dit di-di-dah di-dah-di-dit: C, U e L. Fecha bem o câmbio junto com o 73: TU 73 "
     "CUL."},
    {6, "GL", "boa sorte", "Good luck: boa sorte",
     "dah-dah-dit di-dah-di-dit: G e L. Costuma vir colado ao 73 na despedida: 73 ES GL."},
};

// Some texts say how many codes they cover, as the second row, which speaks of four, and the blurb
// of the stage speaks of five lessons. Neither number is computed, so both need a look when rows
// of codigoQItems move from one lesson to another.
constexpr LessonRow codigoQLessons[] = {
    {"Antes de chamar",
     "Todo código Q tem três letras e começa com o mesmo Q (dah-dah-di-dah), então o ouvido só "
     "precisa pegar as duas últimas. Com um ponto de interrogação, o código vira pergunta: QRL? é "
     "\"a frequência está ocupada?\". Esta lição traz o que se usa antes de chamar CQ."},
    {"O contato", "Estes quatro estão em quase todo QSO: quem está chamando, o próprio contato, de "
                  "onde cada um transmite e a confirmação de que tudo foi recebido. QSL também é o "
                  "nome do cartão que confirma o contato."},
    {"Condições do sinal",
     "O sinal nem sempre chega limpo. QRK diz quão legível ele está, e os outros três explicam o "
     "porquê: outras estações, ruído natural ou o sinal que some e volta."},
    {"Velocidade e potência", "Dois pares de opostos. QRS e QRQ pedem para transmitir mais devagar "
                              "ou mais rápido; QRP e QRO falam de potência baixa e alta. Para quem "
                              "está aprendendo, QRS é o código mais útil de todos."},
    {"Mudar e encerrar",
     "No fim, ou a conversa muda de frequência, ou acaba. QSY leva para outra frequência, QRU diz "
     "que não há mais nada a passar e QRT desliga a estação."},
};

// The codes are stored without a question mark, although many meanings explain the question form.
// Practice words are compared whole, so QRL? in a phrase would not match QRL: it would pass as a
// word the stage does not teach and would not tie the phrase to lesson 1. None of the phrases of
// this stage has a question mark.
constexpr ItemRow codigoQItems[] = {
    {1, "QRL", "ocupado", "Estou ocupado (QRL? = A frequência está em uso?)",
     "R e L: di-dah-dit di-dah-di-dit. Antes de chamar CQ, mande QRL? e escute: se alguém "
     "responder, procure outra frequência."},
    {1, "QRG", "frequência", "Sua frequência exata é… (QRG? = Qual minha frequência exata?)",
     "R e G: di-dah-dit dah-dah-dit. Ao marcar um encontro no ar, é ele que diz onde: QRG 7030."},
    {1, "QRV", "pronto", "Estou pronto (QRV? = Você está pronto?)",
     "R e V: di-dah-dit di-di-di-dah. Depois de um QRX, é o QRV que avisa que você voltou."},
    {1, "QRX", "aguarde", "Aguarde, chamarei de novo (QRX 5 = espere 5 minutos)",
     "R e X: di-dah-dit dah-di-di-dah. Peça QRX quando precisar sair um instante sem perder o "
     "contato."},
    {2, "QRZ", "quem chama", "Quem está me chamando? (QRZ DE PR8JVN)",
     "R e Z: di-dah-dit dah-dah-di-dit. Serve também quando alguém chamou e o indicativo se perdeu "
     "no ruído."},
    {2, "QSO", "contato", "Contato, comunicado entre estações",
     "S e O: di-di-dit dah-dah-dah. São as letras do SOS, mas aqui o assunto é bem mais tranquilo: "
     "um contato."},
    {2, "QTH", "localização", "Minha localização é… (QTH? = Qual sua localização?)",
     "T e H: dah di-di-di-dit. Na conversa virou sinônimo de cidade ou de casa: meu QTH é "
     "Curitiba."},
    {2, "QSL", "confirmado", "Confirmo o recebimento (QSL? = Confirma?)",
     "S e L: di-di-dit di-dah-di-dit. QSL VIA BURO diz que o cartão vai pelo bureau, o serviço de "
     "cartões da associação."},
    {3, "QRK", "legibilidade", "A legibilidade do seu sinal é… (1 a 5)",
     "R e K: di-dah-dit dah-di-dah. A escala de 1 a 5 é a mesma do R da reportagem RST."},
    {3, "QRM", "interferência", "Interferência de outras estações",
     "R e M: di-dah-dit dah-dah. M de man-made: a interferência feita por gente."},
    {3, "QRN", "ruído", "Ruído atmosférico, estática",
     "R e N: di-dah-dit dah-dit. N de natural: estática e trovoadas, piores nas bandas baixas e no "
     "verão."},
    {3, "QSB", "fading", "Seu sinal está variando (fading)",
     "S e B: di-di-dit dah-di-di-dit. O sinal vai e volta com a propagação: quando houver QSB, "
     "repita o que importa."},
    {4, "QRS", "mais devagar", "Transmita mais devagar",
     "R e S: di-dah-dit di-di-dit. Para lembrar: S de slow, devagar. Ninguém se incomoda em "
     "atender um QRS PSE."},
    {4, "QRQ", "mais rápido", "Transmita mais rápido",
     "R e Q: di-dah-dit dah-dah-di-dah. Começa e termina com Q, e é o contrário do QRS."},
    {4, "QRP", "baixa potência", "Baixa potência (até 5 W em CW)",
     "R e P: di-dah-dit di-dah-dah-dit. Operar QRP é um desafio à parte, e o CW é um dos modos que "
     "mais rendem com pouca potência."},
    {4, "QRO", "alta potência", "Aumentar potência / alta potência",
     "R e O: di-dah-dit dah-dah-dah. Os três dahs do O soam cheios, como a potência alta que ele "
     "pede."},
    {5, "QSY", "mudar de frequência", "Mudar de frequência (QSY 7030)",
     "S e Y: di-di-dit dah-di-dah-dah. Numa frequência cheia, é comum combinar QSY UP, um pouco "
     "acima."},
    {5, "QRU", "nada mais", "Não tenho nada mais para você",
     "R e U: di-dah-dit di-di-dah. Como pergunta, QRU? é \"tem algo para mim?\", comum nas redes "
     "de mensagens."},
    {5, "QRT", "encerrando", "Encerrando a estação, saindo do ar",
     "R e T: di-dah-dit dah. O mais curto de todos: termina num único traço."},
};

// Blocks without lessons; the items have no short gloss and no hint.
constexpr ItemRow sinaisItems[] = {
    {1, "?", "", "Interrogação — transforma códigos Q em pergunta", ""},
    {1, "/", "", "Barra — PR8JVN/P (portátil), /M (móvel)", ""},
    {1, ".", "", "Ponto final", ""},
    {1, ",", "", "Vírgula", ""},
    {2, "=", "", "BT — separador de assuntos, como um novo parágrafo", ""},
    {2, "+", "", "AR — fim da mensagem", ""},
    {2, "<SK>", "", "SK — fim do contato", ""},
    {2, "(", "", "KN — câmbio, só a estação chamada responde", ""},
};

// Twenty themes, one for each lesson number used in abreviacoesItems. The texts often quote codes
// by name, such as AS and BK in the first row, so a code that moves to another theme has to leave
// the text of its old one as well.
constexpr LessonRow abreviacoesLessons[] = {
    {"Chamar e passar a vez",
     "As peças que organizam quem fala e quando. CQ chama qualquer estação, DE separa os "
     "indicativos, K e KN entregam a vez, AS pede para esperar e BK interrompe rapidamente."},
    {"Repetir e corrigir",
     "O sinal falhou e você perdeu um trecho? Estes códigos pedem a repetição só da parte que "
     "faltou: tudo depois, tudo antes, entre duas palavras, ou a palavra depois e antes de outra."},
    {"Confirmar e responder",
     "Respostas curtas para dizer sim, não e entendido. R confirma o que chegou, C diz sim, N diz "
     "não. Vários têm duplo sentido e o contexto decide."},
    {"Cumprimentos",
     "O CW cumprimenta conforme a hora do dia. GM, GA, GE e GN são bom dia, boa tarde, boa noite "
     "na chegada e boa noite na despedida. HI é a risada do telegrafista."},
    {"Gentilezas", "Pedir, agradecer e elogiar. Há duas formas de dizer por favor e obrigado, e FB "
                   "é o elogio mais ouvido no ar: muito bom."},
    {"As pessoas no ar", "Como os radioamadores chamam uns aos outros. OM é qualquer colega, de "
                         "qualquer idade; YL é a colega e XYL, a esposa."},
    {"Despedidas", "Todo contato termina com estilo. 73 são as saudações cordiais, 88 é para quem "
                   "é querido, CUL e BCNU prometem um novo encontro e SK fecha o contato."},
    {"Números com sentido",
     "Além do 73 e do 88, outros números viraram mensagens. Alguns são cumprimentos carinhosos, "
     "outros, brincadeiras. E o T, um único dah, pode valer um zero."},
    {"Reportagem do sinal", "Como o seu sinal chega do outro lado. RST dá a nota, UR e YR dizem "
                            "que é a sua, e SIG fala do sinal em si."},
    {"Condições e tempo",
     "As condições de propagação, o tempo e a hora. CONDX e CX falam da propagação, WX do tempo, e "
     "Z marca a hora em UTC, a hora usada no rádio."},
    {"Interferência e técnica", "Termos técnicos da estação: as interferências no rádio, na TV e "
                                "na transmissão, o terra, a impedância e o batimento zero."},
    {"O equipamento", "O RIG é o equipamento todo: transmissor, receptor, transceptor e antena. O "
                      "BUG é a chave semiautomática mecânica, avó do paddle."},
    {"Transmissão e modos", "Como e com quanta força se transmite. CW é o próprio telégrafo; SSB, "
                            "RTTY e a fonia são os outros modos que você vai ouvir citar."},
    {"Você, eu e os verbos",
     "Palavras do dia a dia encurtadas pelo som. U soa como \"you\", HV é \"have\", WL é \"will\". "
     "Leia em voz alta em inglês e o sentido aparece."},
    {"Palavras de ligação", "As palavrinhas que costuram as frases: e, para, de, sobre, porque. ES "
                            "é o mais ouvido de todos, como em TNX ES 73."},
    {"Palavras do dia a dia", "Mais palavras comuns, escritas só com as consoantes ou pelo som. "
                              "Bom, melhor, muitos, agora, logo: o vocabulário de um papo no ar."},
    {"Lugar e tempo", "Onde e quando: aqui, lá, para baixo, adiante, amanhã. E os verbos que "
                      "descrevem o que está acontecendo."},
    {"A estação e o tráfego", "O que acontece na estação: os contatos feitos, os horários "
                              "combinados, o indicativo e o prefixo, as mensagens e o tráfego."},
    {"Cartões QSL e correio",
     "Depois do contato vem o cartão QSL. Ele vai pelo BURO, o bureau, ou pelo correio, no "
     "endereço do callbook, às vezes com um envelope de resposta."},
    {"Clubes e gírias", "Associações de veteranos e algumas gírias do meio. Ninguém quer ser "
                        "chamado de LID, o operador descuidado."},
};

// The subtitle in makeAbreviacoes() gives the number of rows, 157, as fixed text, so it has to
// change together with this table. Several codes also stand in codigosItems with wording of their
// own, for example TU, in lesson 2 there and in lesson 4 here. That causes no clash, since a text
// is looked up within one stage, but a corrected meaning has to be entered in both places.
constexpr ItemRow abreviacoesItems[] = {
    {1, "CQ", "chamada geral", "Chamada geral: qualquer estação na escuta",
     "Soa como \"seek you\" em inglês: procuro você. Abre quase todo contato."},
    {1, "CLG", "chamando", "Calling: chamando",
     "Do inglês \"calling\", com algumas das consoantes. Hoje se ouve pouco: o CQ e o DE já dizem "
     "quem "
     "chama."},
    {1, "DE", "de", "De: separa o indicativo da estação chamada do indicativo de quem chama",
     "Do francês \"de\", língua das primeiras convenções internacionais do telégrafo. PY1AA DE "
     "PR8JVN: PR8JVN chama PY1AA."},
    {1, "K", "câmbio", "Câmbio: pode transmitir, qualquer estação",
     "No fim de um CQ, K convida qualquer um; num contato, só o colega. Para reservar a vez a uma "
     "estação, use KN."},
    {1, "KN", "só você", "Câmbio só para a estação chamada",
     "No ar, K e N costumam sair colados, dah-di-dah-dah-dit. Diz às outras estações: não entre, a "
     "vez é do colega chamado."},
    {1, "AS", "aguarde", "Aguarde um momento",
     "Como prosinal, A e S saem colados: di-dah-di-di-dit. Ouviu AS, fique na frequência que o "
     "colega já volta."},
    {1, "BK", "interromper", "Break: câmbio rápido ou pedido para interromper",
     "Vem do inglês \"break\". Passa a vez sem repetir indicativos e também pede licença para "
     "entrar "
     "numa transmissão."},
    {1, "BTU", "volta para você", "Back to you: de volta para você",
     "Tirado do inglês \"back to you\". Um jeito informal de passar a vez nos papos longos."},
    {2, "AGN", "de novo", "Again: de novo, repita",
     "Do inglês \"again\". Com a interrogação, AGN? já diz tudo: repita, não copiei."},
    {2, "RPT", "repita", "Repeat, repita; também report, reportagem",
     "Vem do inglês \"repeat\" ou \"report\", e o contexto decide: PSE RPT UR NAME pede o nome de "
     "novo."},
    {2, "II", "repito", "Repito, digo de novo",
     "Dois I, di-dit di-dit, entre uma palavra e a sua repetição: 599 II 599. Não confunda com o "
     "sinal de erro, oito dits colados."},
    {2, "AA", "tudo depois", "Tudo depois de… (pedido de repetição)",
     "Tirado do inglês \"all after\". Basta dar a última palavra bem copiada: RPT AA QTH pede tudo "
     "o que "
     "veio depois dela."},
    {2, "AB", "tudo antes", "Tudo antes de… (pedido de repetição)",
     "Do inglês \"all before\". Útil quando o começo se perdeu no QSB e só o fim chegou: RPT AB "
     "RST."},
    {2, "BN", "tudo entre", "Tudo entre… e… (pedido de repetição)",
     "Abreviação do inglês \"all between\". Vem com duas palavras de referência e pede só o trecho "
     "do meio: "
     "RPT BN NAME ES QTH."},
    {2, "WA", "palavra depois", "A palavra depois de… (pedido de repetição)",
     "Tirado do inglês \"word after\". Pede uma única palavra, a que veio logo em seguida: WA RIG, "
     "quando "
     "o modelo do rádio se perdeu."},
    {2, "WB", "palavra antes", "A palavra antes de… (pedido de repetição)",
     "Do inglês \"word before\", o par do WA. Com QRM forte, poupa tempo: repete-se uma palavra, "
     "não o câmbio inteiro."},
    {3, "R", "recebido", "Recebido: copiei tudo",
     "Vem do inglês \"received\", o mesmo \"roger\" da fonia. Quer dizer que chegou tudo, não que "
     "você "
     "concorda."},
    {3, "C", "sim", "Sim, correto, afirmativo",
     "É o sim das regras internacionais de operação. Um dah-di-dah-dit basta como resposta: QRV? "
     "C."},
    {3, "N", "não", "Não, negativo",
     "O oposto do C, e ainda mais curto: dah-dit. Numa reportagem de concurso, porém, o N vale 9."},
    {3, "OK", "tudo certo", "Tudo bem, correto",
     "A expressão americana do século XIX que o mundo inteiro adotou. No CW é dah-dah-dah "
     "dah-di-dah e faz as vezes do R."},
    {3, "CFM", "confirmo", "Confirm: confirmo, confirme",
     "Tirado do inglês \"confirm\". CFM? pede que o colega confirme; CFM UR QSL avisa que o cartão "
     "chegou."},
    {3, "CK", "conferir", "Check: conferir; nas mensagens, a contagem de palavras",
     "Do inglês \"check\". Numa mensagem formal, o CK traz quantas palavras tem o texto, para "
     "conferir se nada se perdeu."},
    {3, "NIL", "nada", "Nada; não tenho nada para você",
     "Do latim \"nihil\", nada. Nos concursos também é \"not in log\": o contato que não aparece "
     "no log do outro."},
    {3, "SFR", "até aqui", "So far: até agora, até este ponto",
     "Vem do inglês \"so far\". Útil num câmbio longo com QSB: SFR OK confirma o que chegou até "
     "ali."},
    {4, "GM", "bom dia", "Good morning: bom dia",
     "Tirado do inglês \"good morning\". Vale até o meio-dia; depois vêm o GA e, à noite, o GE."},
    {4, "GA", "boa tarde", "Good afternoon: boa tarde; também go ahead, pode seguir",
     "Do inglês \"good afternoon\". Nas redes e na telegrafia antiga, GA também é \"go ahead\": "
     "pode transmitir."},
    {4, "GE", "boa noite", "Good evening: boa noite, na chegada",
     "Vem do inglês \"good evening\": o cumprimento de quem chega depois que escurece. Quem está "
     "de "
     "saída manda GN."},
    {4, "GN", "boa noite", "Good night: boa noite, na despedida",
     "Tirado do inglês \"good night\". É o boa noite de quem vai dormir ou desligar, muitas vezes "
     "antes "
     "do 73."},
    {4, "DR", "caro", "Dear: caro, querido",
     "Do inglês \"dear\", como no começo de uma carta: DR OM, caro colega."},
    {4, "TU", "obrigado", "Thank you: obrigado",
     "T de \"thank\" e U, que em inglês soa como \"you\". Curtinho, cabe em qualquer câmbio."},
    {4, "HI", "risada", "Risada, foi brincadeira", "Soa como uma risada: di-di-di-dit di-dit."},
    {4, "HEE", "risada", "Risada: é brincadeira",
     "Marca humor, como o HI: di-di-di-dit dit dit. Os dois E no fim soam como um risinho."},
    {5, "PSE", "por favor", "Please: por favor",
     "Vem do inglês \"please\". É a forma preferida no CW: PSE QRS, PSE AGN, PSE K."},
    {5, "PLS", "por favor", "Please: por favor",
     "Outra abreviação de \"please\", comum na escrita; no ar, o PSE é bem mais ouvido."},
    {5, "TNX", "obrigado", "Thanks: obrigado",
     "Tirado do inglês \"thanks\", escrito pelo som. No começo do câmbio, agradece a chamada ou a "
     "reportagem."},
    {5, "TKS", "obrigado", "Thanks: obrigado",
     "A outra grafia de \"thanks\", com as letras do som final, K e S. Vale o mesmo que TNX."},
    {5, "SRI", "desculpe", "Sorry: desculpe",
     "Do inglês \"sorry\". Depois de um erro, SRI e a palavra certa bastam: UR 579 SRI 599."},
    {5, "FB", "muito bom", "Fine business: excelente",
     "Gíria do telégrafo americano, \"fine business\", negócio bom. Vale como um OK, só que mais "
     "caloroso."},
    {5, "UFB", "excelente", "Ultra fine business: excelente mesmo",
     "O FB com um U de \"ultra\" na frente: o elogio máximo, para um sinal ou uma estação que "
     "impressionou."},
    {5, "VY", "muito", "Very: muito",
     "Vem do inglês \"very\". Reforça a palavra seguinte: VY FB, VY 73."},
    {6, "OM", "o colega", "Old man: o colega radioamador",
     "Tirado do inglês \"old man\", mas não tem nada a ver com idade: é o tratamento de qualquer "
     "colega."},
    {6, "YL", "a colega", "Young lady: a colega radioamadora",
     "Do inglês \"young lady\". Toda radioamadora é YL no ar, da estreante à veterana."},
    {6, "XYL", "esposa", "Ex-young lady: a esposa",
     "A YL com um X na frente, \"ex-young lady\": brincadeira antiga que ficou para dizer esposa."},
    {6, "YF", "esposa", "Wife: a esposa",
     "Lidos em voz alta em inglês, Y e F soam como \"wife\". Bem menos comum que o XYL."},
    {6, "OB", "velho amigo", "Old boy: meu velho, velho amigo",
     "Vem do inglês \"old boy\", tratamento carinhoso entre amigos de longa data."},
    {6, "OC", "velho camarada", "Old chap: velho camarada",
     "Expressão britânica, \"old chap\". Como no OM, é carinho, não idade."},
    {6, "OP", "operador", "Operator: operador",
     "Tirado do inglês \"operator\". Faz o mesmo papel do NAME: os dois anunciam o nome de quem "
     "transmite."},
    {6, "OT", "veterano", "Old timer: o veterano",
     "Do inglês \"old timer\": quem está no rádio há muitos anos. Os clubes OTC e OOTC reúnem os "
     "mais antigos."},
    {7, "73", "saudações", "Saudações cordiais",
     "Vem dos códigos numéricos do telégrafo do século XIX. Já é plural: mande 73, nunca 73s."},
    {7, "88", "beijos e abraços", "Beijos e abraços, com carinho",
     "Dos mesmos códigos do telégrafo que deram o 73. Costuma ir para a YL, a família ou os amigos "
     "de longa data."},
    {7, "72", "saudações QRP", "Saudações de quem opera em QRP",
     "Variante do 73 criada pelos operadores de baixa potência: um número a menos, como a "
     "potência."},
    {7, "CUL", "até logo", "See you later: até mais",
     "C soa como \"see\", U como \"you\" e o L é de \"later\". Ouvido em voz alta, faz sentido na "
     "hora."},
    {7, "BCNU", "até breve", "Be seeing you: a gente se vê",
     "Pelo som em inglês: B é \"be\", C com N fazem \"seein'\" e U é \"you\"."},
    {7, "GL", "boa sorte", "Good luck: boa sorte",
     "Vem do inglês \"good luck\". Vai no fim do contato, ou para quem vai disputar um concurso ou "
     "caçar um DX."},
    {7, "SK", "fim do contato",
     "Fim do contato (prosinal); também Silent Key, o radioamador falecido",
     "Como prosinal, S e K saem colados. Silent Key é a chave que silenciou."},
    {7, "CL", "fechando", "Closing: fechando a estação",
     "Tirado do inglês \"closing\" ou \"clear\". Quem manda SK CL vai desligar e não atende mais "
     "chamadas."},
    {8, "33", "carinho entre YLs", "Amizade e respeito entre radioamadoras",
     "Usado de YL para YL: a YLRL, liga americana de radioamadoras, fez dele o seu abraço de "
     "amizade."},
    {8, "44", "responda logo", "Responda logo: pedido de resposta rápida",
     "Dos códigos numéricos do telégrafo americano, onde queria dizer \"answer promptly by wire\". "
     "Hoje é raro no rádio."},
    {8, "55", "muito sucesso", "Muito sucesso, bons resultados",
     "No velho código do telégrafo, 55 era \"importante\"; no rádio virou votos de sucesso, por "
     "exemplo a quem vai disputar um concurso."},
    {8, "77", "viva o CW", "Vida longa ao CW: saudação entre telegrafistas",
     "No telégrafo era \"tenho uma mensagem para você\"; hoje é o brinde dos telegrafistas, e "
     "dizem que já inclui o 73."},
    {8, "99", "suma daqui", "Vá embora, suma: nada educado",
     "Gíria antiga e grosseira do telégrafo. Vale conhecer para entender, nunca para mandar."},
    {8, "T", "zero", "Zero, em números abreviados",
     "Um único dah no lugar dos cinco do 0. 1T0 é 100."},
    {9, "RST", "reportagem", "Readability, Strength, Tone: a nota do sinal",
     "Três números: legibilidade de 1 a 5, força de 1 a 9 e tom de 1 a 9. Em fonia o tom cai e "
     "fica só o RS, como 59."},
    {9, "RPRT", "reportagem", "Report: reportagem",
     "Do inglês \"report\", sem as vogais. UR RPRT 579 dá a nota sem precisar do RST."},
    {9, "UR", "seu", "Your: seu; também you are, você é",
     "Soa como \"your\" e como \"you are\": UR 599 é \"seu sinal é 599\", UR FB é \"você é "
     "ótimo\"."},
    {9, "YR", "seu", "Your: seu",
     "Outra grafia de \"your\", com as duas letras das pontas. Bem menos comum que o UR."},
    {9, "URS", "os seus", "Yours: o seu, os seus",
     "Vem do inglês \"yours\". Em 73 ES URS, as saudações vão para o colega e para os seus."},
    {9, "SIG", "sinal", "Signal: sinal",
     "Tirado do inglês \"signal\". UR SIG FB diz que o sinal do colega chega muito bem."},
    {9, "SIGS", "sinais", "Signals: sinais",
     "O SIG com o S do plural. Aparece quando o QSB muda tudo: SIGS UP ES DN, os sinais sobem e "
     "descem."},
    {9, "SNR", "relação sinal-ruído", "Signal-to-noise ratio: relação sinal-ruído",
     "Do inglês \"signal-to-noise ratio\": quanto o sinal fica acima do chiado. Os modos digitais "
     "mostram em dB; no CW, o ouvido faz essa conta."},
    {10, "CONDX", "propagação", "Conditions: as condições de propagação",
     "Vem do inglês \"conditions\", com o X que o rádio usa para encurtar. CONDX FB: a banda está "
     "aberta."},
    {10, "CX", "condições", "Conditions: condições",
     "Forma curta do CONDX. Cuidado: CX também é o prefixo do Uruguai, e o contexto decide."},
    {10, "WX", "tempo", "Weather: o tempo, o clima",
     "Tirado do inglês \"weather\". Abre o boletim do tempo no QSO: WX SUNNY ES WARM, ensolarado e "
     "quente."},
    {10, "TEMP", "temperatura", "Temperature: temperatura",
     "Do inglês \"temperature\". Quase sempre em graus Celsius, com um C no fim: TEMP 28C."},
    {10, "NX", "ruído", "Noise: ruído",
     "Vem do inglês \"noise\": o chiado de fundo. Forma rara; o comum é o QRN, para ruído "
     "atmosférico, e o QRM, para interferência."},
    {10, "DX", "longa distância", "Distância: estação distante, em geral de outro país",
     "Abreviação antiga de \"distance\", distância. Caçar DX é buscar contatos com lugares "
     "distantes e raros."},
    {10, "FREQ", "frequência", "Frequency: frequência",
     "Tirado do inglês \"frequency\". No CW a frequência costuma ir em kHz: FREQ 7030 é 7,030 "
     "MHz."},
    {10, "Z", "hora UTC", "Hora Zulu, ou seja, UTC (GMT)", "1830Z: 18h30 em UTC."},
    {11, "BCI", "interferência em rádio",
     "Broadcast interference: interferência nos rádios AM e FM",
     "Do inglês \"broadcast interference\": o seu sinal invadindo o rádio do vizinho. Aterramento "
     "e filtros costumam resolver."},
    {11, "TVI", "interferência na TV", "Television interference: interferência na televisão",
     "Vem do inglês \"television interference\". Foi o pesadelo da era da TV analógica; hoje "
     "aparece "
     "mais em aparelhos de som e interfones."},
    {11, "RFI", "interferência de RF",
     "Radio frequency interference: interferência de radiofrequência",
     "Tirado do inglês \"radio frequency interference\", nome geral de toda interferência por RF. "
     "Vale "
     "nos dois sentidos: fontes chaveadas e lâmpadas de LED também sujam a sua recepção."},
    {11, "IMP", "impedância", "Impedance: impedância",
     "Do inglês \"impedance\"; forma rara, o comum é escrever por extenso. Os rádios esperam 50 "
     "ohms; uma antena longe disso pede um "
     "acoplador."},
    {11, "GND", "terra", "Ground: o terra, aterramento",
     "Vem do inglês \"ground\", com algumas das consoantes. Um bom terra protege a estação e ajuda "
     "a reduzir "
     "RFI."},
    {11, "GX", "terra", "Ground: o terra (forma curta)",
     "Outra forma de \"ground\", ainda mais curta. Rara no ar; o GND é muito mais comum."},
    {11, "ZX", "batimento zero", "Zero beat: batimento zero, na frequência exata",
     "Tirado do inglês \"zero beat\"; forma rara, o comum é escrever ZERO BEAT. Sintonizar até o "
     "tom do colega casar com o seu. Responder em "
     "batimento zero é boa educação no CW."},
    {11, "MILS", "miliampères", "Milliamperes: miliampères",
     "Do inglês \"milliamperes\", herança das válvulas: era em MILS que se dava a corrente de "
     "placa da final. Hoje quase só os veteranos usam."},
    {12, "RIG", "equipamento", "Rig: o equipamento da estação",
     "Gíria inglesa para o conjunto de aparelhos. Na conversa vem com o modelo: RIG HR FT991."},
    {12, "ANT", "antena", "Antenna: antena",
     "Vem do inglês \"antenna\". Logo depois vem o tipo: ANT DIPOLE, ANT YAGI."},
    {12, "BUG", "chave semiautomática", "Bug: chave semiautomática mecânica",
     "Inseto, em inglês: a chave mecânica que faz os dits sozinha, com um braço que vibra, "
     "enquanto os dahs são feitos à mão."},
    {12, "XCVR", "transceptor", "Transceiver: transceptor",
     "Tirado do inglês \"transceiver\": transmissor e receptor num só aparelho. O X faz as vezes "
     "do "
     "\"trans\"."},
    {12, "TXRX", "transceptor", "Transmissor e receptor num só equipamento",
     "TX e RX juntos, o aparelho que faz as duas coisas. Forma rara; o comum é TRX."},
    {12, "XMTR", "transmissor", "Transmitter: transmissor",
     "Do inglês \"transmitter\", com o X de \"trans\". Vem do tempo em que transmissor e receptor "
     "eram caixas separadas."},
    {12, "RCVR", "receptor", "Receiver: receptor",
     "Vem do inglês \"receiver\", escrito só com as consoantes. Era o par do XMTR nas estações "
     "antigas."},
    {12, "RX", "receptor", "Receptor; também recepção",
     "O lado que escuta: receptor ou recepção. Com TX, WX e DX, faz parte da família de "
     "abreviações em X."},
    {13, "TX", "transmissor", "Transmissor; também transmissão",
     "O par do RX: tudo o que sai da estação. TX 100W diz a potência com que você transmite."},
    {13, "PWR", "potência", "Power: potência",
     "Tirado do inglês \"power\". A potência vem logo depois, quase sempre em watts: PWR 5W."},
    {13, "W", "watts", "Watts, unidade de potência",
     "Colado ao número: 100W são cem watts. Não confunda com o W que abre muitos indicativos dos "
     "Estados Unidos."},
    {13, "MH", "megahertz", "Megahertz",
     "Forma rara; o comum é MHz. 7 MH é a banda de 40 m, mas no CW o comum é dar a frequência em "
     "kHz."},
    {13, "CW", "telegrafia", "Continuous wave: a telegrafia",
     "Do inglês \"continuous wave\", a onda contínua que a chave liga e desliga. Por isso CW virou "
     "o nome do próprio Morse no rádio."},
    {13, "SSB", "banda lateral única", "Single sideband: fonia em banda lateral única",
     "Vem do inglês \"single sideband\", o modo de voz mais usado em HF. Por costume, LSB abaixo "
     "de 10 "
     "MHz e USB acima."},
    {13, "RTTY", "radioteletipo", "Radioteletype: radioteletipo",
     "Tirado do inglês \"radioteletype\", dito \"ríti\". Modo digital antigo, de dois tons "
     "alternados, "
     "que ainda anima concursos."},
    {13, "VX", "fonia", "Voice: fonia, transmissão de voz",
     "Do inglês \"voice\"; forma rara, o comum é PHONE. Num contato de CW, aparece quando alguém "
     "propõe continuar a conversa "
     "por voz."},
    {14, "U", "você", "You: você",
     "Lido em inglês, U soa como \"you\". Está escondido no TU, no CUL e no BCNU."},
    {14, "HV", "tenho", "Have: ter, tenho",
     "Vem do inglês \"have\", sem as vogais. HV A DIPOLE: tenho um dipolo."},
    {14, "HW", "como", "How: como; HW? = como copia?",
     "Tirado do inglês \"how\". No fim do câmbio, HW? pergunta como o colega está copiando o seu "
     "sinal."},
    {14, "SED", "disse", "Said: disse",
     "Do inglês \"said\", escrito como soa. Útil para retomar o assunto: AS U SED, como você "
     "disse."},
    {14, "SEZ", "diz", "Says: diz",
     "Vem do inglês \"says\", também pelo som, com o Z do som final. XYL SEZ 73: a esposa manda "
     "saudações."},
    {14, "WL", "vou", "Will: vou, vai (futuro)",
     "Tirado do inglês \"will\". WL QSL VIA BURO: vou mandar o cartão pelo bureau."},
    {14, "WUD", "faria", "Would: faria, gostaria",
     "Do inglês \"would\", escrito pelo som. WUD U QRS? é um pedido gentil: poderia ir mais "
     "devagar?"},
    {14, "CUD", "poderia", "Could: poderia, pude",
     "Tirado do inglês \"could\". CUD NOT CPY: não consegui copiar."},
    {15, "ES", "e", "E: liga palavras e frases",
     "Vem do \"&\" do Morse americano, que soava como um E e um S. Liga tudo: TNX ES 73, NAME ES "
     "QTH."},
    {15, "FER", "para", "For: para, por",
     "Tirado do inglês \"for\", escrito com a pronúncia americana. TNX FER CALL: obrigado pela "
     "chamada."},
    {15, "FM", "de", "From: de, vindo de; também modulação em frequência",
     "Do inglês \"from\". Cuidado com o contexto: FM também é o modo de voz das repetidoras de "
     "VHF."},
    {15, "ABT", "sobre", "About: sobre, cerca de",
     "Vem do inglês \"about\". Serve para assunto e para quantidade: ABT 100W, cerca de 100 "
     "watts."},
    {15, "ARND", "por volta de", "Around: por volta de, ao redor",
     "Tirado do inglês \"around\". QRV ARND 2200Z: estarei no ar por volta das 22h00 UTC."},
    {15, "B4", "antes", "Antes", "Do inglês \"before\": B e o 4, \"four\"."},
    {15, "COS", "porque", "Because: porque",
     "Da forma britânica \"'cos\", o \"because\" dito depressa. Mesmo sentido do CUZ; muda só a "
     "grafia."},
    {15, "CUZ", "porque", "Because: porque",
     "No inglês americano, \"'cuz\". QRT CUZ QRN: vou sair do ar por causa do ruído."},
    {16, "GUD", "bom", "Good: bom",
     "Do inglês \"good\", escrito como se fala. GUD DX é o desejo de bons contatos a distância."},
    {16, "BTR", "melhor", "Better: melhor",
     "Vem do inglês \"better\", só com as consoantes. UR SIG BTR NW: seu sinal melhorou."},
    {16, "ENUF", "suficiente", "Enough: bastante, suficiente",
     "Tirado do inglês \"enough\", escrito pelo som, já que o \"gh\" soa como F. PWR ENUF: "
     "potência "
     "suficiente."},
    {16, "MNI", "muitos", "Many: muitos",
     "Do inglês \"many\", escrito pelo som. MNI TNX é o muito obrigado do CW."},
    {16, "ANR", "outro", "Another: outro, outra",
     "Vem do inglês \"another\". ANR QSO, ANR DAY: outro contato, outro dia."},
    {16, "NW", "agora", "Now: agora",
     "Tirado do inglês \"now\". Também anuncia uma mudança: NW QRT, agora saio do ar."},
    {16, "SN", "logo", "Soon: logo, em breve",
     "Do inglês \"soon\". Não confunda com o prosinal SN, di-di-di-dah-dit, que quer dizer "
     "entendido."},
    {16, "TT", "isso", "That: isso, aquilo",
     "Vem do inglês \"that\". No ouvido são dois dahs com uma pausa entre eles; colados, virariam "
     "um "
     "M."},
    {17, "HR", "aqui", "Here: aqui; também hear, ouvir",
     "Tirado do inglês \"here\", e às vezes \"hear\", que soa igual. HR é o lado de cá: WX HR, "
     "NAME HR."},
    {17, "TRE", "lá", "There: lá, aí",
     "Do inglês \"there\", pelo som; forma rara, o comum é escrever THERE. O oposto do HR: WX TRE? "
     "pergunta como está o tempo aí."},
    {17, "DN", "para baixo", "Down: para baixo",
     "Vem do inglês \"down\". QSY DN 5 propõe descer 5 kHz; UP é o contrário."},
    {17, "FWD", "adiante", "Forward: adiante; encaminhar",
     "Tirado do inglês \"forward\". Nas redes de mensagens, FWD é passar a mensagem para a próxima "
     "estação."},
    {17, "TMW", "amanhã", "Tomorrow: amanhã",
     "Do inglês \"tomorrow\", com as consoantes fortes da palavra. CUL TMW: até amanhã."},
    {17, "GG", "indo", "Going: indo, vou",
     "Vem do inglês \"going\", só com os dois G. GG QRT: estou indo embora, saio do ar."},
    {17, "WID", "com", "With: com",
     "Tirado do inglês \"with\", escrito pelo som. QSO WID PY1AA: contato com PY1AA."},
    {17, "WDS", "palavras", "Words: palavras",
     "Do inglês \"words\". FEW WDS: poucas palavras, como quem se desculpa por um câmbio curto."},
    {18, "STN", "estação", "Station: estação",
     "Vem do inglês \"station\". UR STN FB elogia a estação inteira do colega: rádio, antena e "
     "operador."},
    {18, "CS", "indicativo", "Call sign: indicativo de chamada",
     "Tirado do inglês \"call sign\". UR CS? pede o indicativo de novo, quando só parte dele "
     "chegou."},
    {18, "PX", "prefixo", "Prefix: prefixo do indicativo",
     "Do inglês \"prefix\". PY, PU, PP e ZY são prefixos do Brasil; o algarismo que vem depois "
     "indica a região."},
    {18, "WKD", "contatado", "Worked: contatado, trabalhei",
     "Vem do inglês \"worked\". Trabalhar uma estação é fazer contato com ela: WKD PY1AA."},
    {18, "WKG", "trabalhando", "Working: em contato com",
     "Tirado do inglês \"working\". Ouviu que o colega está WKG outra estação? Espere a sua vez."},
    {18, "SKED", "horário marcado", "Schedule: contato marcado",
     "Do inglês \"schedule\". Um SKED combina dia, hora e frequência para um novo encontro no ar."},
    {18, "MSG", "mensagem", "Message: mensagem",
     "Vem do inglês \"message\". Radioamadores ainda passam mensagens em redes organizadas, um bom "
     "treino para emergências."},
    {18, "TFC", "tráfego", "Traffic: tráfego de mensagens",
     "Tirado do inglês \"traffic\". QRU TFC? pergunta se há mensagens a passar, o assunto "
     "principal das "
     "redes de emergência."},
    {19, "BURO", "bureau", "Bureau: serviço de cartões QSL",
     "Do francês \"bureau\", escritório. A associação nacional junta os cartões e envia em lotes: "
     "é barato, mas demora."},
    {19, "ADR", "endereço", "Address: endereço",
     "Do inglês \"address\". QSL VIA ADR: o cartão vai direto pelo correio, no endereço do "
     "colega."},
    {19, "CBA", "endereço do callbook", "Callbook address: o endereço que está no callbook",
     "Vem do inglês \"callbook address\". O callbook era o catálogo impresso dos radioamadores; "
     "hoje "
     "os sites de indicativos fazem esse papel."},
    {19, "SAE", "envelope de resposta", "Self-addressed envelope: envelope já endereçado",
     "Tirado do inglês \"self-addressed envelope\": o envelope que vai com o seu próprio endereço "
     "para o "
     "cartão voltar."},
    {19, "SASE", "envelope selado", "Self-addressed stamped envelope: envelope endereçado e selado",
     "O SAE com o S de \"stamped\": além do endereço, já vai selado. Pedido comum das expedições "
     "de DX."},
    {19, "NR", "número", "Number: número; também near, perto",
     "Do inglês \"number\". Nos concursos, NR é o número de série que cada contato recebe."},
    {19, "TXT", "texto", "Text: o texto da mensagem",
     "Vem do inglês \"text\": o corpo da mensagem, o que vem depois do endereço e antes da "
     "assinatura."},
    {19, "EMRG", "emergência", "Emergency: emergência",
     "Tirado do inglês \"emergency\". Tráfego de emergência tem prioridade: ao ouvir EMRG, pare e "
     "libere "
     "a frequência."},
    {20, "ARRL", "liga americana",
     "American Radio Relay League: a associação americana de radioamadores",
     "Fundada em 1914 nos Estados Unidos. Sua estação W1AW transmite boletins e treino de CW."},
    {20, "QCWA", "quarto de século",
     "Quarter Century Wireless Association: a associação dos veteranos",
     "Reúne quem tem licença há pelo menos 25 anos, um quarto de século. Apesar do Q no começo, "
     "não é um código Q."},
    {20, "OTC", "clube dos veteranos", "Old Timers Club: clube dos veteranos",
     "Do inglês \"old timers club\": reúne os OT, com anos de atividade como requisito de "
     "entrada."},
    {20, "OOTC", "os mais antigos", "Old Old Timers Club: os veteranos dos veteranos",
     "Um O a mais para os mais antigos: exige 40 anos ou mais desde o primeiro contato."},
    {20, "OO", "observador oficial", "Official observer: observador oficial",
     "Vem do inglês \"official observer\": voluntários da ARRL escutavam as bandas e avisavam os "
     "colegas de sinais com problema. O programa acabou em 2019; quem faz isso hoje é o "
     "Volunteer Monitor."},
    {20, "CTL", "controle", "Control: controle",
     "Tirado do inglês \"control\". Numa rede, a estação de controle organiza quem fala e quando."},
    {20, "LID", "operador ruim", "Operador ruim, descuidado", "Gíria antiga do telégrafo."},
};

// Words, separated by blanks.
constexpr const char *alfabetoWords =
    "TE ATE ANA TEM NEM META MATE MATA NATA MANTA MINA TIA TIME MENTE TINTA TENTE ANTENA ITEM "
    "MANIA EMA AMEI SOM SOS TOM DADO MODO MUNDO TUDO NADA DOSE MESA MASSA OSSO NOME DOM DIA DIAS "
    "MUITO ONDA ONDAS ANTENAS SEMANA TEMA ESTUDO ASSUNTO MEDO MOEDA DENTE NOITE MAIS MESMO AUDIO "
    "SOMENTE SINTONIA DITO DUAS MINUTO SEDE RADIO AMIGO AMIGOS GRANDE ANTIGO OURO RIO MAR AGORA "
    "ESTRADA GATO KIT OK WATT RODA SEGREDO TARDE GRAU GUIA TERRA MORSE MESTRE TRANSMITIR "
    "SINTONIZAR GANHO MODERNO DIGITAL RAIO REDE KW HORA VIDA FALA LUA SOL FILHO VELHO LINHA FONE "
    "SINAL TELEGRAFO VOLTA HOTEL LIVRO FAROL FILTRO VOLUME NOVELA LIGADO FIO FALAR VALE OUVIR "
    "OUVINDO HELIO VERDE FORTE BOM BEM JOGO PAPO PAI EXAME PROVA BANDA BATERIA JANELA PILHA PLACA "
    "TEXTO BAIXO PAPEL LIMPO PULSO PROXIMO BOA BOLA JUNTO PONTO PRIMEIRO PERTO LONGE PARABENS CQ "
    "QSO QTH QSL QRZ CODIGO CASA ZERO QUATRO QUEIJO CINCO DOZE VOZ PAZ CRUZ YAGI CHAVE FREQUENCIA "
    "CIRCUITO ACADEMIA CERTO QUADRO QUANDO CHAMADA CONTATO";

// Groups, separated by blanks.
constexpr const char *numerosGroups =
    "5NN 50 500 5000 505 50W 5W 05 5050 00 14 21 1240 2024 2025 PR8JVN PY1AA PU2ABC PY3ZZ PY4BR "
    "14050 21040 3530 432 144 1200 2400 3510 10W 100W 1500 40M 20M 15M 10M 73 88 599 579 559 7020 "
    "7040 10110 18068 28076 1985 1979 2026 PP5VX PY7ZZ PT9AA PY6RS 80M 160M 6M 17M 2M 1296 7030 "
    "3560 14060 59 57 339 449";

// The order here sets only the order within a pool; the lesson of a phrase follows from its words.
// CQ DE PU2ABC K uses CQ, DE and K, all of lesson 1, and the callsign does not count, so it comes
// up in lesson 1. GE OM stands among phrases of lesson 2, but OM is taught in lesson 5, so the
// phrase waits until then.
constexpr const char *codigosPhrases[] = {
    "CQ CQ DE PR8JVN K",
    "CQ DE PU2ABC K",
    "CQ CQ CQ DE PY5AA PY5AA K",
    "PR8JVN DE PU2ABC K",
    "PSE K",
    "CQ PSE K",
    "PU2ABC DE PR8JVN PSE K",
    "DE PY1AA K",
    "R TU",
    "R R TU",
    "TNX",
    "GE OM",
    "TNX GE",
    "R TNX",
    "GE DE PR8JVN",
    "R GE TU",
    "PY5AA DE PR8JVN R TNX K",
    "TU GE",
    "GE PSE K",
    "UR RST 599",
    "UR 5NN",
    "RST 599 599",
    "TU UR 5NN",
    "UR RST 579",
    "R UR 599 TU",
    "GE UR RST 599 K",
    "TNX UR 5NN",
    "UR 599 PSE K",
    "5NN TU",
    "OP DAVOR",
    "OP HR DAVOR",
    "WX HR SOL",
    "BK",
    "R BK",
    "HR RST 599",
    "WX HR CHUVA ES FRIO",
    "OP ES WX",
    "R TNX BK",
    "UR RST 599 ES HR 579",
    "BK TU",
    "OP HR ANA BK",
    "FB OM",
    "TNX FB",
    "TU YL",
    "88 YL",
    "FB OM TNX",
    "GE YL",
    "R FB",
    "TNX OM ES YL",
    "FB UR 599",
    "OM ES YL 88",
    "R R FB OM",
    "73 GL",
    "CUL 73",
    "TNX FB 73",
    "73 ES GL",
    "TU 73 CUL",
    "GL OM 73",
    "73 TU",
    "CUL OM",
    "TNX ES 73 GL",
    "88 ES 73",
    "R TU 73 CUL",
};

// Codes from other stages may be used freely, as only the Q codes have rows in this stage. In QRM
// PSE QRS the word PSE does not count, QRM belongs to lesson 3 and QRS to lesson 4, so the phrase
// comes up in lesson 4. A phrase without a single Q code of this stage would never come up, as no
// lesson could claim it.
constexpr const char *codigoQPhrases[] = {
    "QRL QRL",
    "QRV",
    "QRX 5",
    "QRX 10",
    "QRG 7030",
    "QRG 14050",
    "QRV QRX",
    "PSE QRX",
    "QRV DE PR8JVN",
    "UR QRG 7020",
    "QRX 5 PSE",
    "QRL K",
    "QRZ DE PR8JVN",
    "QTH CURITIBA",
    "QTH SAO PAULO",
    "TNX QSO",
    "QSL TU",
    "QSL VIA BURO",
    "UR QTH",
    "QRZ K",
    "TNX FB QSO",
    "MY QTH CURITIBA",
    "QSL 73",
    "QSO QRX",
    "QRM",
    "QRN HR",
    "QSB",
    "UR RST 559 QSB",
    "QRK 5",
    "UR QRK 4",
    "QRN ES QSB",
    "HVY QRM",
    "QRM QRM",
    "QSB HR",
    "RST 579 QRN",
    "QRK 3 QSB",
    "QRS PSE",
    "PSE QRS",
    "QRQ",
    "QRP 5W",
    "QRO 100W",
    "PSE QRO",
    "QRP HR 5W",
    "QRS 15",
    "UR QRK 3 PSE QRO",
    "QRP TNX FB",
    "QRM PSE QRS",
    "QRQ 25",
    "QSY 7030",
    "QSY 14060 K",
    "QRU 73",
    "QRT 73",
    "QRU TNX QSO",
    "TNX QSO QRT",
    "QSY UP",
    "QRU GL 73",
    "QRT CUL",
    "QSL QRU 73 QRT",
    "QRM QSY 7035",
    "QRU QRT",
};

// The tables hold accented letters as UTF-8, where a letter such as ç takes two bytes. Decoding
// them as Latin-1 would show two wrong characters for each, so table texts have to pass through
// here on their way into a QString. The result is a copy and does not refer to the table.
QString str(const char *utf8) {
    return QString::fromUtf8(utf8);
}

// The span takes its length from the table, so a row added there needs no count to be changed
// here. Rows keep their order, which is what ties lesson n to block n.
QList<Lesson> lessonsOf(std::span<const LessonRow> rows) {
    QList<Lesson> lessons;
    lessons.reserve(qsizetype(rows.size()));
    for (const LessonRow &row : rows)
        lessons.append({str(row.title), str(row.idea)});
    return lessons;
}

// Puts an item into block `lesson`, counted from 1, and creates the blocks up to it when they are
// missing. With one block present and lesson 3, the loop appends two empty ones and the item goes
// to index 2. Rows may thus come in any lesson order, and a skipped number leaves an empty block
// in its place, which keeps later numbers aligned with the lesson table. A lesson below 1 is not
// allowed: it would pass the loop and give a negative index.
void addToBlock(QList<Block> &blocks, int lesson, Item item) {
    while (blocks.size() < lesson)
        blocks.append(Block{});
    // The item was taken by value, so it can be moved into the list without another copy of its
    // strings.
    blocks[lesson - 1].items.append(std::move(item));
}

// Converts rows that carry their own gloss, meaning and hint. Within a block, items stand in the
// order of the table. The number of blocks is the highest lesson number found, and an empty table
// gives no blocks at all.
QList<Block> blocksOf(std::span<const ItemRow> rows) {
    QList<Block> blocks;
    for (const ItemRow &row : rows)
        addToBlock(blocks, row.lesson,
                   {str(row.text), str(row.shortText), str(row.meaning), str(row.hint)});
    return blocks;
}

// Counterpart of blocksOf() for rows without a written meaning. `meaningOf` receives the sign as a
// QString and returns the text to show, so letters and digits share this code and differ only in
// the function passed in. The gloss stays a null string, since these rows have none.
template <typename MeaningOf>
QList<Block> signBlocksOf(std::span<const SignRow> rows, MeaningOf meaningOf) {
    QList<Block> blocks;
    for (const SignRow &row : rows) {
        const QString sign = str(row.sign);
        addToBlock(blocks, row.lesson, {sign, QString(), meaningOf(sign), str(row.hint)});
    }
    return blocks;
}

// Cuts a table text into its words. The long tables are written as adjacent literals that form one
// string, so each line but the last has to end with a blank: without the one after ITEM, that word
// and the next line would become ITEMMANIA. Empty parts are dropped, so a doubled blank adds no
// empty entry.
QStringList splitBlanks(const char *list) {
    return str(list).split(u' ', Qt::SkipEmptyParts);
}

// Takes each table entry as one whole string. Phrases contain blanks of their own, so they cannot
// be stored as one long text and cut by splitBlanks(), as the words and groups are.
QStringList listOf(std::span<const char *const> entries) {
    QStringList list;
    list.reserve(qsizetype(entries.size()));
    for (const char *entry : entries)
        list.append(str(entry));
    return list;
}

// Members that a builder does not set keep the defaults of Stage; `bonus` is one of them here. The
// id comes from stage_id, the constants that buildTrail() also passes to stageById(), so the two
// cannot drift apart. The 26 letters and 7 lessons in the blurb are plain text and have to follow
// the tables.
Stage makeAlfabeto() {
    Stage s;
    s.id = stage_id::alfabeto.toString();
    s.title = u"As letras"_s;
    s.subtitle = u"Do E ao Z, do simples ao complexo"_s;
    s.blurb = u"As 26 letras em 7 lições, das que têm um só sinal às de quatro, em pares que soam "
              u"como opostos."_s;
    // No meanings are stored for the letters. Each is asked from morse::phoneticName() while the
    // stage is built, so a phonetic word changed there shows up here without touching the table.
    s.blocks = signBlocksOf(alfabetoSigns,
                            [](const QString &letter) { return morse::phoneticName(letter); });
    s.goal = {3, 2};
    s.hue = 205;
    // Seven lessons for seven blocks. The two lists are filled from separate tables, so their
    // lengths agree only as long as those tables are kept in step.
    s.lessons = lessonsOf(alfabetoLessons);
    s.practice = PracticeSettings{
        u"Palavras"_s,
        u"Que palavra é esta?"_s,
        u"Vou tocar palavras escritas só com as letras que você já aprendeu. Ouça, digite o que "
        u"entendeu e confira."_s,
        u"No ar ninguém transmite letras soltas. Ouvir a palavra inteira treina o ouvido a "
        u"reconhecer o ritmo de cada letra no meio das outras, como acontece num contato de "
        u"verdade."_s,
        splitBlanks(alfabetoWords),
        QString(),
        false,
    };
    return s;
}

// Builds the stage for the ten digits. Its practice entries contain signs that the stage itself
// does not teach, so it is the one builder that passes a set of known signs.
Stage makeNumeros() {
    Stage s;
    s.id = stage_id::numeros.toString();
    s.title = u"Os números"_s;
    s.subtitle = u"Cinco elementos, uma regra só"_s;
    s.blurb = u"Os 10 algarismos em 3 lições: todos têm cinco elementos, e contar dits ou dahs diz "
              u"qual é o número."_s;
    // Gives blocks of two, four and four digits. The function joins a fixed word and the digit, so
    // 7 gets the meaning Número 7 and the table needs no text for it.
    s.blocks =
        signBlocksOf(numerosSigns, [](const QString &digit) { return u"Número "_s + digit; });
    s.goal = {3, 2};
    s.hue = 340;
    s.lessons = lessonsOf(numerosLessons);
    // Groups are checked sign by sign. A digit is an item and has to be taught by the chosen
    // block; a sign that is no item is accepted when morse::letterSet contains it, which is what
    // lets callsigns, units and 5NN take part. 1240 needs 0 from lesson 1 and 1, 2 and 4 from
    // lesson 2, so it comes up in lesson 2, while 73 waits for its 7 in lesson 3.
    s.practice = PracticeSettings{
        u"Grupos"_s,
        u"O que você ouviu?"_s,
        u"Vou tocar números como os que aparecem no ar: reportagens, potências, bandas, "
        u"frequências, anos e indicativos. Ouça, digite e confira."_s,
        u"Números aparecem em todo contato: a reportagem 599, a frequência 7020, a banda de 40 m, "
        u"o indicativo PR8JVN. Copiar grupos ensina a ouvir cada algarismo no meio dos outros."_s,
        splitBlanks(numerosGroups),
        morse::letterSet,
        false,
    };
    return s;
}

// Builds the stage of everyday abbreviations. Its items are mostly whole codes instead of single
// signs, and their meanings are written in the table instead of being derived, hence blocksOf()
// and a practice that compares words.
Stage makeCodigos() {
    Stage s;
    s.id = stage_id::codigos.toString();
    s.title = u"Códigos úteis"_s;
    s.subtitle = u"Um contato inteiro, do CQ ao 73"_s;
    s.blurb =
        u"As abreviações de todo contato em 6 lições, na ordem em que aparecem no ar: chamar, "
        u"responder, reportar, conversar e se despedir."_s;
    // Gives six blocks with 4, 4, 4, 5, 4 and 3 items, one block for each row of codigosLessons.
    // Their texts are the words that the phrases below are checked against.
    s.blocks = blocksOf(codigosItems);
    s.goal = {2, 2};
    s.hue = 168;
    s.lessons = lessonsOf(codigosLessons);
    // The last member switches to phrase mode: an entry is cut at its blanks and each word is
    // looked up as a code. The set of known signs is left unset because phrase mode never reads
    // it. UR RST 599 ES HR 579 uses codes of lessons 3 and 4, so it comes up in lesson 4.
    s.practice = PracticeSettings{
        u"Frases"_s,
        u"Que frase é esta?"_s,
        u"Vou tocar frases de um contato de verdade, feitas com os códigos que você já aprendeu. "
        u"Ouça, digite com os espaços e confira."_s,
        u"No ar os códigos nunca vêm sozinhos: CQ CQ DE PR8JVN K, UR RST 599, TNX ES 73. Copiar "
        u"frases inteiras treina o ouvido a separar um código do outro e a acompanhar o roteiro "
        u"de um QSO."_s,
        listOf(codigosPhrases),
        QString(),
        true,
    };
    return s;
}

// Put together like makeCodigos(), with the Q codes as items. Their hints spell out only the last
// two letters of a code, which relies on the first lesson having said that the Q is common to all
// of them.
Stage makeCodigoQ() {
    Stage s;
    s.id = stage_id::codigoQ.toString();
    s.title = u"Código Q"_s;
    s.subtitle = u"Três letras que todo operador entende"_s;
    s.blurb = u"Os códigos Q do dia a dia em 5 lições: antes de chamar, o contato, as condições do "
              u"sinal, velocidade e potência, mudar e encerrar."_s;
    // Gives five blocks of four codes each, but for the last, which has three: QSY, QRU and QRT.
    s.blocks = blocksOf(codigoQItems);
    s.goal = {2, 2};
    s.hue = 265;
    s.lessons = lessonsOf(codigoQLessons);
    // Phrases may mix in the codes of makeCodigos(), since a word without a row in this stage is
    // let through. TNX FB QSO is bound by QSO alone and comes up in lesson 2, whether or not TNX
    // and FB were learnt. It is the order of the trail, with the abbreviations ahead of the Q
    // codes, that makes them familiar by then.
    s.practice = PracticeSettings{
        u"Frases"_s,
        u"Que frase é esta?"_s,
        u"Vou tocar frases com os códigos Q que você já aprendeu, misturados aos códigos úteis. "
        u"Ouça, digite com os espaços e confira."_s,
        u"Todo código Q começa com o mesmo Q, então no meio de uma frase é o fim do código que "
        u"faz a diferença entre QRS e QRQ, ou entre QRM e QRN. Copiar frases treina exatamente "
        u"essa escuta."_s,
        listOf(codigoQPhrases),
        QString(),
        true,
    };
    return s;
}

// Leaves `lessons` and `practice` unset. Without practice settings, practicePool() returns an
// empty list for this stage whatever block is asked for, so a caller has to expect that.
Stage makeSinais() {
    Stage s;
    s.id = stage_id::sinais.toString();
    s.title = u"Sinais e prosinais"_s;
    s.subtitle = u"? / = + SK KN"_s;
    s.blurb = u"Pontuação e os prosinais que organizam o contato."_s;
    // Gives two blocks, punctuation first and prosigns second. Three prosigns are stored as one
    // character, = for BT, + for AR and ( for KN, while SK is written as its letters in angle
    // brackets, so the text of an item is not always the name its meaning uses.
    s.blocks = blocksOf(sinaisItems);
    s.goal = {2, 2};
    s.hue = 95;
    return s;
}

// Builds the extra stage, which buildTrail() leaves out and bonusStage() hands over on its own. It
// has lessons but no practice settings, so practicePool() has nothing to offer for it.
Stage makeAbreviacoes() {
    Stage s;
    s.id = stage_id::abreviacoes.toString();
    s.title = u"Abreviações"_s;
    s.subtitle = u"Bônus · 157 abreviações"_s;
    s.blurb = u"As abreviações do CW em 20 lições por tema, com o significado em português e a "
              u"origem de cada uma. Aberta desde o começo do curso."_s;
    // Gives twenty blocks of eight items each, except for lesson 8 with six and lesson 20 with
    // seven: 18 * 8 + 6 + 7 = 157, the number in the subtitle.
    s.blocks = blocksOf(abreviacoesItems);
    s.goal = {2, 1};
    s.hue = 14;
    s.lessons = lessonsOf(abreviacoesLessons);
    // Set in no other builder, so code that holds a Stage can tell this one from those of the
    // trail without comparing ids.
    s.bonus = true;
    return s;
}

// Accepts only the 26 plain capitals, so text has to be put in upper case and freed of accents
// first. QChar::isLetter() would also accept letters such as Ø or Я, which nameToken() has to
// leave out.
bool isLetterAZ(QChar c) {
    return c >= u'A' && c <= u'Z';
}

// The block that teaches each item text, sorted by text so that a word can be looked up without
// copying it out of its entry.
struct TaughtIn {
    // Shares its characters with the item's own string, as Qt strings do until one of them is
    // changed, so building the index copies no text.
    QString text;
    // Counted from 0, unlike the lesson numbers in the tables: an item of lesson 1 has block 0.
    qsizetype block;
};

// Lists each item of the stage with the index of its block and sorts the list for blockOf(). With
// the rows of codigosItems, CQ gets 0 and 73 gets 5. The index is built anew for each
// practicePool() call, so it fits the stage passed in, whoever made it. A text that occurred in
// two blocks would give two entries, and which one is found would be open, so a stage with
// practice needs unique texts.
std::vector<TaughtIn> teachingIndex(const Stage &stage) {
    std::vector<TaughtIn> index;
    for (qsizetype b = 0; b < stage.blocks.size(); ++b)
        for (const Item &item : stage.blocks[b].items)
            index.push_back({item.text, b});
    // The order goes by UTF-16 code units and not by the rules of a language, so digits come
    // before letters: 599, 5NN, 73, CQ. blockOf() has to compare in the same way, or its binary
    // search would miss entries.
    std::sort(index.begin(), index.end(),
              [](const TaughtIn &x, const TaughtIn &y) { return x.text < y.text; });
    return index;
}

// The block of the item with this text, or -1 when no item has it.
qsizetype blockOf(const std::vector<TaughtIn> &index, QStringView text) {
    const auto at = std::lower_bound(index.begin(), index.end(), text,
                                     [](const TaughtIn &x, QStringView t) { return x.text < t; });
    // lower_bound gives a position and not a match: for a missing text it points at the next
    // greater one, or at the end, where there is nothing to read. With the rows of codigosItems, a
    // search for 579 stops at 599, and the comparison turns that into -1.
    return at != index.end() && at->text == text ? at->block : -1;
}

} // namespace

// Holds the six stages that do not depend on the learner. They are built on the first call and
// only once, even when several threads make that call together, as the language guarantees for a
// local static. The list is not changed afterwards, so references and pointers into it, as given
// out by stageById() and bonusStage(), stay valid while the program runs.
const QList<Stage> &constantStages() {
    static const QList<Stage> stages{makeAlfabeto(), makeNumeros(), makeCodigos(),
                                     makeCodigoQ(),  makeSinais(),  makeAbreviacoes()};
    return stages;
}

// Compares the ids one after another, which is enough for six stages. The result points into the
// list of constantStages(), so the caller must not delete it. An id that is not in that list gives
// null, and that includes the callsign and name stages, which are made for one learner and never
// stored there.
const Stage *stageById(QStringView id) {
    for (const Stage &stage : constantStages())
        if (stage.id == id)
            return &stage;
    return nullptr;
}

// Dereferences the lookup without a null test, which holds because makeAbreviacoes() sets exactly
// this id and its stage is part of the constant list. Taking the stage out of that list, or giving
// it another id, would leave a null pointer here.
const Stage &bonusStage() {
    return *stageById(stage_id::abreviacoes);
}

// Builds a stage with a single item, the callsign itself. The callsign is not tested here:
// buildTrail() asks isCallsign() first, and any other caller has to do the same. No lessons or
// practice are set, so practicePool() gives nothing for this stage.
Stage callsignStage(QStringView callsign) {
    // isCallsign() accepts lower case, so the text has to be put in capitals here as well: w1aw
    // becomes W1AW in both the subtitle and the item.
    const QString call = callsign.toString().toUpper();
    Stage s;
    s.id = stage_id::indicativo.toString();
    s.title = u"Seu indicativo"_s;
    s.subtitle = call;
    s.blurb = u"Sua assinatura no ar. Com as letras e os números já no ouvido, agora você junta "
              u"tudo no seu próprio indicativo."_s;
    // The nested braces build one block whose list holds one item, in the field order text, gloss,
    // meaning, hint. Gloss and hint stay null.
    s.blocks = {Block{{Item{call, QString(), u"Seu indicativo de chamada"_s, QString()}}}};
    s.goal = {5, 5};
    s.hue = 32;
    return s;
}

// Expects a word that has been through nameToken(), because it is used as it stands, with no
// change of case, accents or length. An empty word would give a stage with an empty item, so the
// caller has to test for that beforehand.
Stage nameStage(QStringView nameWord) {
    const QString name = nameWord.toString();
    Stage s;
    s.id = stage_id::nome.toString();
    s.title = u"Seu nome"_s;
    s.subtitle = name;
    // The name closes the sentence as an example of its use: for ANA the text ends with OP ANA and
    // a full stop.
    s.blurb = u"Como os colegas vão te chamar no ar. Num contato o nome vem depois de OP: OP "_s +
              name + u'.';
    s.blocks = {Block{{Item{name, QString(), u"Seu nome no ar"_s, QString()}}}};
    s.goal = {5, 5};
    s.hue = 52;
    return s;
}

// Puts the learner's stages in order: letters, digits, callsign, name, abbreviations, Q codes,
// signs. The two personal ones are optional and independent of each other, so the result has five
// to seven stages. The others are copies, so a change made to the trail does not reach the stored
// list.
QList<Stage> buildTrail(QStringView callsign, QStringView name) {
    // Worked out once, as it serves both as the test and as the content of the name stage: a name
    // without a usable word gives an empty string and no stage.
    const QString nameWord = nameToken(name);
    QList<Stage> trail;
    // The builders behind constantStages() set these ids, so each lookup succeeds and can be
    // dereferenced at once. The same holds for the three lookups further down, as long as their
    // stages stay in the constant list.
    trail.append(*stageById(stage_id::alfabeto));
    trail.append(*stageById(stage_id::numeros));
    // A text that is empty or lacks the shape of a callsign adds nothing and raises no error. The
    // personal stages come after letters and digits because a callsign is made of both.
    if (isCallsign(callsign))
        trail.append(callsignStage(callsign));
    if (!nameWord.isEmpty())
        trail.append(nameStage(nameWord));
    trail.append(*stageById(stage_id::codigos));
    trail.append(*stageById(stage_id::codigoQ));
    trail.append(*stageById(stage_id::sinais));
    return trail;
}

// Joins the items of all blocks into one list, block after block, so they keep the order of the
// lessons and of the rows within them. The borders between blocks are lost. A block without items
// adds nothing, and a stage without blocks gives an empty list.
QList<Item> stageItems(const Stage &stage) {
    QList<Item> items;
    for (const Block &block : stage.blocks)
        items.append(block.items);
    return items;
}

// Checks only the shape, and ignores case. The main part has one to three letters or digits, then
// a digit, then up to four letters or digits, and ends with a letter: in PY1AA these are PY, 1, A
// and A. A slash may add one to four characters, as in PY1AA/P. ANA fails for want of a digit and
// PY1 for want of a final letter. Blanks are not trimmed, so a text with a blank around it fails
// too.
bool isCallsign(QStringView text) {
    // Static, so the expression is built once and reused. It is closed by \z because $ would also
    // match before a line break at the end. The first group may give characters back while
    // matching, so a prefix with digits of its own works as well: 9A1AA is read as 9A, 1, A and A.
    static const QRegularExpression pattern(
        u"\\A[A-Z0-9]{1,3}[0-9][A-Z0-9]{0,4}[A-Z](?:/[A-Z0-9]{1,4})?\\z"_s);
    return pattern.match(text.toString().toUpper()).hasMatch();
}

// Reduces a full name to one word that can be sent in Morse. It takes the first piece between
// white space that has a letter A to Z once accents are removed, drops its other characters and
// keeps at most 12 letters. João Pedro gives JOAO, and 2 Ana gives ANA, since the piece 2 has no
// letter. Ana-Maria is one piece and gives ANAMARIA. The result is empty when no piece has such a
// letter, or when the chosen one has just one.
QString nameToken(QStringView name) {
    // Form D splits an accented letter into its base letter and combining marks: ã becomes a and
    // U+0303, ç becomes c and U+0327. The next step can then delete the marks and keep the
    // letters. Without the split, ã would be one character outside A to Z and would vanish,
    // turning João into JOO.
    QString plain = name.toString().normalized(QString::NormalizationForm_D);
    // U+0300 to U+036F is the block of combining diacritical marks. A letter that form D does not
    // split, such as Ø, is not touched here and is dropped later by the A to Z test.
    plain.removeIf([](QChar c) { return c.unicode() >= 0x0300 && c.unicode() <= 0x036F; });
    plain = plain.toUpper();

    // Pieces between runs of white space (any Unicode space, not only ASCII).
    qsizetype at = 0;
    // Each pass skips blanks and then takes the characters up to the next blank, so `at` moves on
    // by at least one and the loop ends. Blanks at the end of the name cause a last pass with an
    // empty piece, which the letter test below skips.
    while (at < plain.size()) {
        while (at < plain.size() && plain[at].isSpace())
            ++at;
        const qsizetype begin = at;
        while (at < plain.size() && !plain[at].isSpace())
            ++at;
        const QStringView piece = QStringView(plain).mid(begin, at - begin);
        // A piece without any A to Z, such as a number, a dash on its own or a word in another
        // alphabet, is passed over and the search goes on. The first piece that has one decides
        // the result.
        if (std::none_of(piece.begin(), piece.end(), isLetterAZ))
            continue;
        QString word;
        // The limit counts the letters kept and not the characters read, so signs inside a piece
        // use up none of the twelve: O'Neil gives ONEIL, five letters. Letters beyond the limit
        // are ignored.
        for (QChar c : piece)
            if (isLetterAZ(c) && word.size() < 12)
                word.append(c);
        // Returns after the first piece with a letter, whatever its length. For J. Pedro the word
        // is J, shorter than two letters, so the result is empty and PEDRO is not tried;
        // buildTrail() then leaves the name stage out.
        return word.size() < 2 ? QString() : word;
    }
    // Reached when the name is empty or has no letter from A to Z in any piece.
    return QString();
}

// Picks the practice entries for one block, counted from 0. An entry belongs to the block of its
// latest taught part and to no other: in the letters stage MATE has M and A from index 1 and T and
// E from index 0, so it is given for index 1 only. The result keeps the order of the stage's own
// pool, and it is empty when no entry has this block as its latest.
QStringList practicePool(const Stage &stage, qsizetype blockIndex) {
    // The signs, the bonus and the two personal stages have no practice settings; they, like an
    // index outside the blocks, give an empty pool instead of an error. The test has to come
    // first, because the next line reads the settings and needs them to be there.
    if (!stage.practice || blockIndex < 0 || blockIndex >= stage.blocks.size())
        return {};
    const PracticeSettings &practice = *stage.practice;
    // Built once per call and used for each part of each entry, so a lookup is a binary search
    // instead of a walk through all items.
    const std::vector<TaughtIn> index = teachingIndex(stage);

    // An entry belongs to the block when none of its parts is taught later and one is taught
    // in this block. In phrase mode the parts are words, and words that are not items of this
    // stage (callsigns, numbers, plain words, codes of other stages) never hold an entry back;
    // in character mode the parts are signs, and a sign that is no item must be known.
    const auto belongs = [&](const QString &entry) {
        // Starts as false for each entry; admits() sets it as a side effect while the parts are
        // checked.
        bool hasCurrent = false;
        const auto admits = [&](QStringView part) {
            const qsizetype block = blockOf(index, part);
            hasCurrent = hasCurrent || block == blockIndex;
            // A part that this stage teaches is judged by its block alone. This comes before the
            // test of known signs, so a digit in the digits stage waits for its lesson even if the
            // known set should contain it.
            if (block >= 0)
                return block <= blockIndex;
            // Reached for parts that are no item of the stage. CHUVA in a phrase passes, although
            // no lesson teaches it. In character mode a sign passes only if `known` contains it,
            // so one unlisted character keeps its entry out of the pool of every block.
            return practice.phrases || practice.known.contains(part);
        };
        // A word is looked up as a whole, so 5NN is one code here and not 5, N and N. The first
        // word taught later ends the check: for index 1, TNX FB 73 gets past TNX but fails at FB,
        // which has index 4.
        if (practice.phrases) {
            for (QStringView word : QStringView(entry).split(u' '))
                if (!admits(word))
                    return false;
        } else {
            // Takes one UTF-16 unit at a time, which fits the single letters and digits that are
            // the items of the stages using this mode. An item of two characters would never be
            // found this way.
            for (qsizetype i = 0; i < entry.size(); ++i)
                if (!admits(QStringView(entry).sliced(i, 1)))
                    return false;
        }
        // No part is still to come at this point; what remains is whether one is new in this
        // block. For index 2, the word TE of the letters stage gets through the loop but gives
        // false, as both letters belong to index 0. Without this, the words of earlier lessons
        // would come back in each later one.
        return hasCurrent;
    };

    // A repeated entry is judged like its first occurrence, so only accepted ones need checking.
    QStringList pool;
    // Kept beside the list so that the test for repeats is a hash lookup and not a search through
    // the growing pool.
    QSet<QString> accepted;
    for (const QString &entry : practice.pool) {
        // The first occurrence of an entry fixes its place in the pool, and later ones are
        // skipped, so a repeat in a table has no effect on the result.
        if (!belongs(entry) || accepted.contains(entry))
            continue;
        accepted.insert(entry);
        pool.append(entry);
    }
    return pool;
}

} // namespace tonikey::curriculum
