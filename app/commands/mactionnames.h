/*
 * Gives every command one compile-time string, plus an array of pointers to those strings in the
 * same order as the declarations. Code passes the constant instead of a literal, so a misspelled
 * identifier fails to compile, where a misspelled string would only fail to find its action at run
 * time. A new command needs both its constant and an entry in the array; nothing checks that the
 * two agree.
 */
#pragma once
// The object names of the main window's commands, each written once: the window makes its actions
// under these names, and the menus, the toolbar, the commands and the icons find them by them.
namespace actionname {
// Being inline, the array is one object for the whole program, so the pointer kept in the list
// below is the same in every source file that includes this header.
inline constexpr char New[] = "actionNew";
inline constexpr char Open[] = "actionOpen";
inline constexpr char Merge[] = "actionMerge";
inline constexpr char Save[] = "actionSave";
inline constexpr char SaveAs[] = "actionSaveAs";
inline constexpr char Print[] = "actionPrint";
// The text does not follow from the identifier: this one has underscores and small letters inside,
// so copy the constant and never build the name from its identifier.
inline constexpr char PrintToPDF[] = "actionPrint_to_PDF";
inline constexpr char PageSetup[] = "actionPageSetup";
inline constexpr char Exit[] = "actionExit";
// MEditCommands::wire looks up its action by this text and connects it to its undo slot.
inline constexpr char Undo[] = "actionUndo";
inline constexpr char Redo[] = "actionRedo";
inline constexpr char ToggleAnswers[] = "actionToggleAnswers";
inline constexpr char PunchHoles[] = "actionPunchHoles";
// Another text with an underscore that the identifier lacks; a lookup has to match it character
// for character.
inline constexpr char PresentationView[] = "actionPresentation_View";
inline constexpr char LargeToolbarIcons[] = "actionLargeToolbarIcons";
inline constexpr char ResetLayout[] = "actionResetLayout";
inline constexpr char ModifyHeading[] = "actionModifyHeading";
inline constexpr char Scale[] = "actionScale";
inline constexpr char StartingNumber[] = "actionStartingNumber";
inline constexpr char RegenerateAll[] = "actionRegenerateAll";
inline constexpr char AllFreeResponse[] = "actionAllFreeResponse";
inline constexpr char AllMultipleChoice[] = "actionAllMultipleChoice";
inline constexpr char ScrambleQuestions[] = "actionScrambleQuestions";
inline constexpr char ScrambleChoices[] = "actionScrambleChoices";
inline constexpr char ScrambleQuestionsBySet[] = "actionScrambleQuestionsBySet";
inline constexpr char ScrambleQuestionsAll[] = "actionScrambleQuestionsAll";
inline constexpr char ScrambleQuestionsByDirections[] = "actionScrambleQuestionsByDirections";
inline constexpr char ConsolidateQuestionSets[] = "actionConsolidateQuestionSets";
inline constexpr char RegroupByDirections[] = "actionRegroupByDirections";
inline constexpr char Respace[] = "actionRespace";
inline constexpr char Preferences[] = "actionPreferences";
inline constexpr char GraphAndGraphPaper[] = "actionGraphAndGraphPaper";
inline constexpr char DividoSignIn[] = "actionDividoSignIn";
inline constexpr char DividoPostAssignment[] = "actionDividoPostAssignment";
inline constexpr char DividoSignOut[] = "actionDividoSignOut";
inline constexpr char AboutWexaWorks[] = "actionAboutWexaWorks";
inline constexpr char Help[] = "actionHelp";
inline constexpr char CustomerAccountManager[] = "actionCustomerAccountManager";
inline constexpr char CheckForUpdates[] = "actionCheckForUpdates";
inline constexpr char Feedback[] = "actionFeedback";
inline constexpr char About[] = "actionAbout";

// Every command, in the order the window makes them.
inline constexpr const char* all[] = {
    New,
    Open,
    Merge,
    Save,
    SaveAs,
    Print,
    PrintToPDF,
    PageSetup,
    Exit,
    Undo,
    Redo,
    ToggleAnswers,
    PunchHoles,
    PresentationView,
    LargeToolbarIcons,
    ResetLayout,
    ModifyHeading,
    Scale,
    StartingNumber,
    RegenerateAll,
    AllFreeResponse,
    AllMultipleChoice,
    ScrambleQuestions,
    ScrambleChoices,
    ScrambleQuestionsBySet,
    ScrambleQuestionsAll,
    ScrambleQuestionsByDirections,
    ConsolidateQuestionSets,
    RegroupByDirections,
    Respace,
    Preferences,
    GraphAndGraphPaper,
    DividoSignIn,
    DividoPostAssignment,
    DividoSignOut,
    AboutWexaWorks,
    Help,
    CustomerAccountManager,
    CheckForUpdates,
    Feedback,
    About,
};
} // namespace actionname
